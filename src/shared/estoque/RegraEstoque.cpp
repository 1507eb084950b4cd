/*
 * Turns a quantity of a product into the signed stock rows it moves and hands them to the ledger.
 * The constructor reads holders and components through ler() into two maps keyed by trimmed code;
 * linhas() then works from those maps without touching the database, and mover() passes its rows
 * to RazaoEstoque. The codes must be given at construction: one that was not is treated as holding
 * its own stock and having no components. The free functions wrap the same path for a single
 * product, building a new rule on each call.
 */
#include "shared/estoque/RegraEstoque.h"

#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/Estoque.h"
#include "shared/estoque/RazaoEstoque.h"

#include <QSet>
#include <QSqlQuery>

namespace pellurix {
namespace {

// These two directions are the ones that also move the components; the holder or the product
// itself moves in all four.
bool aoCliente(SentidoEstoque s)
{
    return s == SentidoEstoque::SaidaAoCliente || s == SentidoEstoque::VoltaDoCliente;
}

bool entra(SentidoEstoque s)
{
    return s == SentidoEstoque::Entrada || s == SentidoEstoque::VoltaDoCliente;
}

// The column's part is rounded to its places here, not left to the database; the ledger keeps the movement whole.
LinhaEstoque linhaDe(const QString& tabela, const QString& codigo, const Decimal& quantidade, bool positiva,
    bool propria = false)
{
    // Rounded before the sign is applied, so an exit and its undoing of the same quantity give
    // exactly opposite deltas.
    const Decimal q = Parte_Da_Coluna(tabela, quantidade);
    return { tabela, codigo, positiva ? q : -q, propria, positiva ? quantidade : -quantidade };
}

} // namespace

RegraEstoque::RegraEstoque(TDescTransacao& transacao, const QStringList& produtos)
{
    // ler() names no transaction in its query; this puts the caller's unit in use, so the rule
    // sees what that unit has already written.
    const TransacaoEmUso emUso(transacao);
    ler(produtos);
}

RegraEstoque::RegraEstoque(const QStringList& produtos)
{
    ler(produtos);
}

void RegraEstoque::ler(const QStringList& produtos)
{
    QStringList codigos;
    QSet<QString> vistos; // a report passes thousands of codes
    // Repeated codes must go: a code that fell into two batches would have its components appended
    // twice, and a sale would then consume double.
    for (const QString& p : produtos)
        if (const QString c = p.trimmed(); !c.isEmpty() && !vistos.contains(c)) {
            vistos.insert(c);
            codigos << c;
        }
    // The holders and the components of a batch of codes in one statement: a document's products are read once.
    constexpr int kPorVez = 10;
    // Batches of ten: 23 codes make three statements, of 10, 10 and 3.
    for (qsizetype inicio = 0; inicio < codigos.size(); inicio += kPorVez) {
        const QStringList parte = codigos.mid(inicio, kPorVez);
        const QString marcas = QStringList(parte.size(), QStringLiteral("?")).join(QLatin1Char(','));
        // The marker list stands in both halves of the union, so the codes are bound twice in the
        // same order: 3 codes give 6 values.
        QVariantList valores;
        for (int vez = 0; vez < 2; ++vez)
            for (const QString& c : parte)
                valores << c;
        // 'T' rows carry the holder and 'C' rows the components. A holder code found in both
        // tables counts as a product, because PRODUTOS is tested first.
        QSqlQuery q = Executa_Select(
            QStringLiteral("select P.CODIGO, 'T', P.PRODUTO_BAIXA, P.QTDE_BAIXA_PROD, iif(exists(select 1 from "
                           "PRODUTOS H where H.CODIGO = P.PRODUTO_BAIXA), 'PRODUTOS', iif(exists(select 1 from "
                           "SUB_PRODUTO S where S.CODIGO = P.PRODUTO_BAIXA), 'SUB_PRODUTO', '')) from PRODUTOS P "
                           "where P.CODIGO in (%1) and coalesce(P.PRODUTO_BAIXA, '') <> '' union all select "
                           "I.CODIGO_PRODUTO, 'C', I.CODIGO_SUB_PRODUTO, I.QTDE_UTILIZADA, '' from SUB_PRODUTO_ITENS I "
                           "where I.CODIGO_PRODUTO in (%1)")
                .arg(marcas),
            valores);
        while (q.next()) {
            const QString produto = q.value(0).toString().trimmed();
            const Vinculo v { q.value(4).toString().trimmed(), q.value(2).toString().trimmed(), decimalDoCampo(q, 3) };
            // A product has one holder but may have several components, hence insert against
            // append. Component rows leave the table empty; linhas() names SUB_PRODUTO for them
            // itself.
            if (q.value(1).toString() == QLatin1String("T"))
                m_titulares.insert(produto, v);
            else
                m_componentes[produto].append(v);
        }
    }
}

QList<LinhaEstoque> RegraEstoque::linhas(
    const QString& produto, const Decimal& quantidade, SentidoEstoque sentido) const
{
    const QString codigo = produto.trimmed();
    const bool positiva = entra(sentido);
    QList<LinhaEstoque> linhas;
    // With a factor of 12, selling 2 units moves the holder by -24 and the product's own row not
    // at all.
    const auto titular = m_titulares.constFind(codigo);
    if (titular == m_titulares.cend())
        linhas << linhaDe(QStringLiteral("PRODUTOS"), codigo, quantidade, positiva, true);
    else if (!titular->tabela.isEmpty()) // a holder registered nowhere has no stock to move
        linhas << linhaDe(titular->tabela, titular->codigo, titular->fator * quantidade, positiva);
    // Components are those of the product sold, not of its holder, and scale with the product's
    // quantity: 3 units at 0.5 each consume 1.5.
    if (aoCliente(sentido))
        for (const Vinculo& componente : m_componentes.value(codigo))
            linhas << linhaDe(
                QStringLiteral("SUB_PRODUTO"), componente.codigo, componente.fator * quantidade, positiva);
    return linhas;
}

void RegraEstoque::mover(RazaoEstoque& razao, const QString& produto, int filial, const Decimal& quantidade,
    SentidoEstoque sentido, const OrigemEstoque& origem) const
{
    // The sign is already in each line, so the quantity is passed positive for exits too.
    for (const LinhaEstoque& linha : linhas(produto, quantidade, sentido))
        razao.mover(linha, filial, origem);
}

QList<LinhaEstoque> Linhas_Estoque_Movidas(
    TDescTransacao& transacao, const QString& produto, const Decimal& quantidade, SentidoEstoque sentido)
{
    return RegraEstoque(transacao, { produto }).linhas(produto, quantidade, sentido);
}

void Aplica_Linha_Estoque(TDescTransacao& transacao, const LinhaEstoque& linha, int filial, const OrigemEstoque& origem)
{
    RazaoEstoque(transacao).mover(linha, filial, origem);
}

void Move_Estoque_Documento(TDescTransacao& transacao, const QString& produto, int filial, const Decimal& quantidade,
    SentidoEstoque sentido, const OrigemEstoque& origem)
{
    RazaoEstoque razao(transacao);
    RegraEstoque(transacao, { produto }).mover(razao, produto, filial, quantidade, sentido, origem);
}

void Anota_Dia_Do_Estoque(TDescTransacao& transacao, const QString& produto, int filial, const Decimal& quantidade,
    const QDate& diaDocumento, const QDate& diaMovimento)
{
    // Without a document day, with equal days, a zero quantity or a blank code there is nothing
    // for a past day's inventory to correct.
    if (!diaDocumento.isValid() || diaDocumento == diaMovimento || quantidade == Decimal() || produto.trimmed().isEmpty())
        return;
    InsereRegisto(QStringLiteral("MOV_ESTOQUE_DIA"),
        { QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("FILIAL"), QStringLiteral("QTDE"),
            QStringLiteral("DATA_MOVIMENTO"), QStringLiteral("DATA_DOCUMENTO") },
        { produto.trimmed(), filial, QVariant::fromValue(quantidade), diaMovimento, diaDocumento }, transacao);
}

} // namespace pellurix
