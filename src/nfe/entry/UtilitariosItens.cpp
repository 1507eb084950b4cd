/*
 * Handles item work done outside the item editor: undoing or re-dating the stock movement of a
 * stored NF, reading register values in groups, totalling weights, editing a product's complement
 * and filling the credit text. The two stock functions work inside the caller's transaction and
 * share movimentoDaNF, which decides whether the NF moved stock and reads its items. Undoing
 * prefers the stock ledger and falls back to the stock rule for a note without ledger rows. The
 * remaining functions work from the note in memory, configuration and registers.
 */
#include "nfe/entry/UtilitariosItens.h"

#include "nfe/entry/FechamentoNF.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/Estoque.h"
#include "shared/estoque/RazaoEstoque.h"
#include "shared/estoque/RegraEstoque.h"
#include "shared/mensagens/Dialogos.h"

#include <optional>
#include "shared/mensagens/EstadoInterface.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/vendas/VinculosDocumento.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace pellurix::nfe {

namespace {

// What a stored NF's save moved: its items in its branch, read whole first (the writes run on the same connection);
// nothing when the NF moves no stock (Nota_Fiscal-Baixar_Estoque) or came from an order, whose stock the order moves.
struct MovimentoNF {
    struct Item {
        QString produto;
        Decimal qtde;
        // The item's order in the NF, passed on with the reversal so each movement can be tied to
        // its line.
        int ordem = 0;
    };
    int filial = 0;
    QList<Item> itens;
};

std::optional<MovimentoNF> movimentoDaNF(const QString& chaveNF)
{
    QString pedido;
    // Fills `pedido` with the order behind the NF; "0" means none, the only case in which the NF
    // itself moved the stock.
    Pedido_Baixou_Estoque_NF(chaveNF.trimmed(), pedido);
    if (Config_NF(QStringLiteral("Nota_Fiscal-Baixar_Estoque")).trimmed() != QLatin1String("S")
        || pedido.trimmed() != QLatin1String("0"))
        return std::nullopt;
    MovimentoNF m;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT CODIGO_PRODUTO, QTDE, ORDEM FROM VEN_ITENS WHERE CHAVE_TABELA = ? ORDER BY ORDEM"),
        { chaveNF.trimmed().toLongLong() });
    // The rows are copied out before the branch is looked up and before the caller writes.
    while (q.next())
        m.itens.append({ textoDoCampo(q, 0), decimalDoCampo(q, 1), q.value(2).toInt() });
    m.filial = MostraCampo_Num(
        QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"), chaveNF.trimmed(), QStringLiteral("FILIAL"))
                   .toInt();
    return m;
}

// The NF's operation letter: an exit ("S") or a return ("R") takes the goods out, an entry ("E") brings them in;
// any other moves nothing.
std::optional<bool> saidaDaOperacao(const QString& operacao)
{
    const QString letra = operacao.trimmed().toUpper();
    if (letra == QLatin1String("S") || letra == QLatin1String("R"))
        return true;
    if (letra == QLatin1String("E"))
        return false;
    return std::nullopt;
}

// A note saved before the ledger began: its items by the stock rule as it stands, under the setting read now.
void estornarPelaRegra(
    RazaoEstoque& razao, const DocumentoEstoque& documento, const QString& operacao, const QString& chaveNF)
{
    const std::optional<bool> saida = saidaDaOperacao(operacao);
    if (!saida)
        return;
    const std::optional<MovimentoNF> movimento = movimentoDaNF(chaveNF);
    if (!movimento)
        return;
    // The reversal runs against the original direction: goods that went out return as
    // VoltaDoCliente, goods that came in leave as Saida.
    const SentidoEstoque sentido = *saida ? SentidoEstoque::VoltaDoCliente : SentidoEstoque::Saida;
    QStringList produtos;
    for (const MovimentoNF::Item& item : movimento->itens)
        produtos << item.produto;
    // The rule is built once with the products of the whole note, then applied line by line; a
    // product on two lines is moved twice, each with its own order.
    const RegraEstoque regra(razao.transacao(), produtos);
    for (const MovimentoNF::Item& item : movimento->itens)
        regra.mover(razao, item.produto, movimento->filial, item.qtde, sentido,
            { documento, item.ordem, MotivoEstoque::Estorno });
}

} // namespace

void ExtornarItensNF(const QString& operacao, const QString& chaveNF, TDescTransacao& transacao)
{
    // Raises before anything is read or written if the caller has no open transaction.
    exigirTransacaoAberta(transacao);
    const DocumentoEstoque documento { TipoDocEstoque::Venda, chaveNF.trimmed().toLongLong() };
    RazaoEstoque razao(transacao);
    {
        // Keeps the reads below on the caller's transaction. The scope closes before the ledger
        // reversal, which receives the transaction through `razao`.
        const TransacaoEmUso emUso(transacao);
        // The two ways exclude each other: a note with ledger rows is undone from them, and the
        // return keeps the rule from being followed by a second reversal.
        if (!Documento_No_Razao(documento)) {
            estornarPelaRegra(razao, documento, operacao, chaveNF);
            return;
        }
    }
    // What the note's rows say it moved, whatever its setting, the operation, the holders or the recipes are now.
    Desfaz_Movimentos_Documento(razao, documento, MotivoEstoque::Estorno);
}

void Anota_Nova_Emissao_NF(const QString& chaveNF, const QDate& emissao, TDescTransacao& transacao)
{
    if (!emissao.isValid())
        return;
    QDate gravada;
    std::optional<bool> saida;
    std::optional<MovimentoNF> movimento;
    {
        // The stored date has to be read while it is still the old one; the scope ends once the
        // note and its items are in memory.
        const TransacaoEmUso emUso(transacao);
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT B.DATA_EMISSAO, N.OPERACAO FROM VEN_BASIC B JOIN VEN_NF N "
                                                    "ON N.CHAVE_TABELA = B.CHAVE_TABELA WHERE B.CHAVE_TABELA = ?"),
            { chaveNF.trimmed().toLongLong() });
        if (!q.next())
            return;
        gravada = q.value(0).toDate();
        saida = saidaDaOperacao(q.value(1).toString());
        // Nothing to record when the operation moves no stock, the stored date is missing or the
        // date does not change.
        if (!saida || !gravada.isValid() || gravada == emissao)
            return;
        movimento = movimentoDaNF(chaveNF);
    }
    if (!movimento)
        return;
    for (const MovimentoNF::Item& item : movimento->itens)
        Anota_Dia_Do_Estoque(
            transacao, item.produto, movimento->filial, *saida ? -item.qtde : item.qtde, emissao, gravada);
}

QHash<QString, QString> Valores_Por_Codigos(
    const QString& tabela, const QString& chave, const QString& coluna, const QStringList& codigos)
{
    // Table and column names cannot be bound and go into the SQL text, so they are checked first;
    // the codes themselves are bound.
    exigirNomeSql(tabela);
    exigirNomeSql(chave);
    exigirNomeSql(coluna);
    // Limits the bound values of one statement: 450 distinct codes make three reads, of 200, 200
    // and 50.
    constexpr int kGrupo = 200;
    QHash<QString, QString> valores;
    QStringList unicos = codigos;
    // A repeated code would spend a place in the group for the same row.
    unicos.removeDuplicates();
    for (qsizetype inicio = 0; inicio < unicos.size(); inicio += kGrupo) {
        const QStringList grupo = unicos.mid(inicio, kGrupo);
        QStringList marcas(grupo.size(), QStringLiteral("?"));
        QVariantList vinculos;
        for (const QString& codigo : grupo)
            vinculos << codigo;
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                                         .arg(chave, coluna, tabela, marcas.join(QStringLiteral(", "))),
            vinculos);
        // A code without a row has no entry in the result, so callers must allow for a missing
        // key; should a key come back twice, the later row replaces the earlier.
        while (q.next())
            valores.insert(textoDoCampo(q, 0), textoDoCampo(q, 1));
    }
    return valores;
}

Decimal AtualizaPesoProdutosNF(NotaEntrada& nota)
{
    // Without automatic weight the return is zero, but the weights already in the totals are not
    // touched.
    if (Config_NF(QStringLiteral("Nota_Fiscal-PesoAutomatico")).trimmed() != QLatin1String("S"))
        return {};
    Decimal peso;
    for (const ItemNF& item : nota.itens) {
        const QString texto
            = MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), item.CODIGO, QStringLiteral("PESO"));
        peso += Converte_Texto_Float(texto) * item.QTDE;
    }
    // Rounded once, after the sum: two lines of 0.0004 give 0.0008 and so 0.001, where rounding
    // line by line would give 0.
    peso = peso.arredondado(3, Arredondamento::MeioParaCima);
    nota.totais.pesoBruto = peso;
    nota.totais.pesoLiquido = peso;
    return peso;
}

int Limite_Complemento(const QString& nomeBase)
{
    // A full name holds 60 characters, one of them the blank between base and complement: a base
    // of 40 leaves 19, as 40 + 1 + 19 = 60.
    return qMax(0, 59 - int(nomeBase.size()));
}

bool Edita_Complemento_Produto(ItemNF& item)
{
    if (Config_NF(QStringLiteral("Pedido-ComplementoProduto")).trimmed() != QLatin1String("S"))
        return true;
    const QString base
        = MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), item.CODIGO, QStringLiteral("NOME"));
    // A product without a registered name has nothing to complement; this counts as success, not
    // as a cancellation.
    if (base.trimmed().isEmpty())
        return true;
    const int tamanho = int(base.size());
    // The present complement starts after the base name and its blank: with a base of 40 it is
    // read from position 41.
    QString complemento = item.NOME.mid(tamanho + 1, qMax(0, 60 - tamanho));
    Exibe_DialogoBox(QStringLiteral("Complemento/Grade"), QStringLiteral("Descrição"), complemento,
        Limite_Complemento(base), QString(), false, false, QString(), complemento);
    // Cancellation is reported through the shared interface state, so it must be read right after
    // the dialog; the item's name is still unchanged here.
    if (estadoInterface().bDialogoCancelado)
        return false;
    // Rebuilt from the registered name, with the complement cut again so the limit holds whatever
    // the dialog returned.
    item.NOME = base + QLatin1Char(' ') + complemento.left(Limite_Complemento(base));
    return true;
}

QString Sem_Ponto_E_Virgula(const QString& texto)
{
    return QString(texto).remove(QLatin1Char(';'));
}

QString ConverteObsPara_Aproveitamento_DeCredito(const NotaEntrada& nota, const QString& memo)
{
    const QString taxa = Le_Config_Silencioso(
        QStringLiteral("NUM"), QStringLiteral("Nota_Fiscal_Eletronica_Aliquota_do_Mes_EPP_Simples"), false)
                             .trimmed();
    const Decimal aliquota = taxa.isEmpty() ? Decimal() : Converte_Texto_Float(taxa);
    QString textoTaxa;
    try {
        // A rate that cannot be formatted as stored raises Erro; the text then comes from the
        // parsed number with two decimals, and the memo is still completed.
        textoTaxa = Formata_Valor_Decimal(taxa.isEmpty() ? QStringLiteral("0") : taxa, false);
    } catch (const Erro&) {
        textoTaxa = formatarComMascara(aliquota, QStringLiteral(",0.00"));
    }
    // The rate is a percentage: items of 1000.00 at 1.25 give 12.50. Ten decimals are kept here
    // and the mask reduces them to two in the text.
    const Decimal credito = (TotaisItens_Retorna(nota) * aliquota).dividido(Decimal(100), 10, Arredondamento::MeioParaCima);
    QString resultado = memo;
    resultado.replace(QStringLiteral("<valor_aproveitamento>"), formatarComMascara(credito, QStringLiteral(",0.00")),
        Qt::CaseInsensitive);
    resultado.replace(QStringLiteral("<aliquota_do_mes>"), textoTaxa, Qt::CaseInsensitive);
    return resultado;
}

} // namespace pellurix::nfe
