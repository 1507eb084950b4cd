/*
 * Reads, locks and moves the stock of products and sub-products, which is held in one column per
 * branch, the branch number being part of the column name. Readings build that name and run a
 * plain select, while the movements made here go through a RazaoEstoque together with the document
 * they come from. Trava_Estoques_Em_Ordem takes the row locks in one fixed order, so units that
 * need the same rows queue up instead of blocking each other. Cancela_Transferencia puts these
 * together: it locks the transfer's header, reads its items, locks their stock rows, reverses the
 * quantities and only then marks the header as cancelled.
 */
#include "shared/estoque/Estoque.h"

#include "platform/Relogio.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/RazaoEstoque.h"
#include "shared/estoque/RegraEstoque.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <optional>

namespace pellurix {
namespace {

const QString kPrefixoEstoque = QStringLiteral("ESTOQUE_ATUAL_FILIAL");

// Does not check the number; colunaEstoqueDaFilial is the variant that refuses a branch outside 1
// to 20.
QString colunaEstoque(int filial)
{
    return kPrefixoEstoque + QString::number(filial);
}

// A code without a row reads as zero, so the caller cannot tell it from an item with no stock.
Decimal estoqueDe(const QString& tabela, const QString& codigo, int filial)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("select %1 from %2 where CODIGO = ?").arg(colunaEstoque(filial), tabela), { codigo });
    return q.next() ? decimalDoCampo(q, 0) : Decimal();
}

// A row that several workstations keep taking: each turn ends in a conflict for the ones that waited.
constexpr int kTentativasTrava = 200;

// Gives the locks their common order. Trimming comes first so that blank codes become empty and
// are removed and "A1 " meets "A1"; sorting comes before unique, which drops only equal
// neighbours.
QStringList ordenadosSemRepetir(QStringList codigos)
{
    for (QString& c : codigos)
        c = c.trimmed();
    codigos.removeAll(QString());
    std::sort(codigos.begin(), codigos.end());
    codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
    return codigos;
}

// The codes read by `sql` (one "?" per code of `de`, in an IN list).
QStringList lidosPorCodigo(const QString& sql, const QStringList& de)
{
    QStringList lidos;
    // With no codes the list would read "in ()", which is not valid SQL.
    if (de.isEmpty())
        return lidos;
    // One mark per code, so three codes give "?, ?, ?" and the codes themselves are bound, never
    // written into the text.
    const QStringList marcas(de.size(), QStringLiteral("?"));
    QSqlQuery q = Executa_Select(sql.arg(marcas.join(QStringLiteral(", "))), QVariantList(de.cbegin(), de.cend()));
    while (q.next())
        lidos << q.value(0).toString();
    return lidos;
}

void travaEmOrdem(const QString& tabela, const QStringList& codigos)
{
    if (codigos.isEmpty())
        return;
    // Built once and run again for each code, one row at a time, so that the rows are locked in
    // the order of the list.
    QSqlQuery trava = Cria_Query(QStringLiteral("select CODIGO from %1 where CODIGO = ? with lock").arg(tabela));
    for (const QString& c : codigos) {
        // The row another workstation holds is waited for; once that one commits, the engine answers a conflict and
        // this statement alone (undone, the unit goes on) takes the row again: the unit is not started over.
        for (int tentativa = 1;; ++tentativa) {
            try {
                executar(trava, { c });
                trava.next(); // a row is locked as it is fetched
                trava.finish();
                break;
            } catch (const std::exception& erro) {
                // Only a concurrency conflict is tried again; any other error, or a conflict on
                // the last permitted attempt, goes to the caller with the locks already taken
                // still held by its transaction.
                if (tentativa >= kTentativasTrava || !Conflito_Concorrencia(erro))
                    throw;
            }
            // Reached only after a conflict. The pause is a random 1 to 4 ms (the upper bound is
            // excluded), so that stations that collided do not all come back at the same moment.
            QThread::msleep(static_cast<unsigned long>(QRandomGenerator::global()->bounded(1, 5)));
        }
    }
}

} // namespace

// Call it before the first stock movement of a unit and with all its products at once: a second
// call could ask for a row that sorts before one already held, and two units could then wait for
// each other.
void Trava_Estoques_Em_Ordem(TDescTransacao& transacao, const QStringList& produtos, const QStringList& subProdutos)
{
    const TransacaoEmUso emUso(transacao);
    const QStringList proprios = ordenadosSemRepetir(produtos);
    // The codes found in PRODUTO_BAIXA join the list before it is sorted again, so they are locked
    // in their place in the order and not after the others. The link is followed one step only.
    const QStringList todos = ordenadosSemRepetir(proprios
        + lidosPorCodigo(QStringLiteral("select PRODUTO_BAIXA from PRODUTOS where CODIGO in (%1) and "
                                        "coalesce(PRODUTO_BAIXA, '') <> ''"),
            proprios));
    travaEmOrdem(QStringLiteral("PRODUTOS"), todos);
    // Sub-products are locked after all the products, those passed in and those of the products'
    // items in a single sorted list.
    travaEmOrdem(QStringLiteral("SUB_PRODUTO"),
        ordenadosSemRepetir(subProdutos
            + lidosPorCodigo(
                QStringLiteral("select CODIGO_SUB_PRODUTO from SUB_PRODUTO_ITENS where CODIGO_PRODUTO in (%1)"),
                proprios)));
}

Decimal Quantidade_Estoque_Produto(const Decimal& quantidade)
{
    return quantidade.arredondado(kCasasEstoqueProduto, Arredondamento::MeioParaCima);
}

// Branch 3 gives ESTOQUE_ATUAL_FILIAL3, while 0 or 21 throws before any SQL is built with a column
// that does not exist.
QString colunaEstoqueDaFilial(int filial)
{
    if (filial < 1 || filial > 20)
        throw Erro(QStringLiteral("Filial %1 sem coluna de estoque: o estoque tem as filiais 1 a 20.").arg(filial));
    return colunaEstoque(filial);
}

bool Produto_Move_Estoque(const QString& tipo, const QString& codigo, const QString& produtoGorjeta)
{
    if (tipo.trimmed().toUpper() == QLatin1String("S"))
        return false;
    // The blank test comes first: without it, a blank product code would equal a blank tip code
    // and be reported as not moving stock.
    return produtoGorjeta.trimmed().isEmpty() || codigo.trimmed() != produtoGorjeta.trimmed();
}

QString Produto_Gorjeta_Garcom()
{
    const QString codigo
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("PEDIDO-COD_PROD_REF_SERVICO_GARCON"), false)
              .trimmed();
    // NENHUM in the configuration becomes an empty code, which Produto_Move_Estoque takes as no
    // product to leave out.
    return codigo.toUpper() == QLatin1String("NENHUM") ? QString() : codigo;
}

Decimal Estoque_Produto_Filial(const QString& codigoProduto, int filial)
{
    return estoqueDe(QStringLiteral("PRODUTOS"), codigoProduto, filial);
}

Decimal Estoque_SubProduto_Filial(const QString& codigoSubProduto, int indiceFilial)
{
    // The index counts from zero, unlike the branch number of Estoque_Produto_Filial: 0 reads
    // branch 1 and 2 reads branch 3. A negative index reads branch 1.
    return estoqueDe(QStringLiteral("SUB_PRODUTO"), codigoSubProduto, indiceFilial < 0 ? 1 : indiceFilial + 1);
}

QString Busca_Codigo_SubProduto(const QString& codigo)
{
    if (codigo.trimmed().isEmpty())
        return {};
    return MostraCampo_Txt(QStringLiteral("SUB_PRODUTO"), QStringLiteral("CODIGO"), codigo, QStringLiteral("CODIGO"));
}

// False means that the field is not a branch stock column. True does not prove that something
// moved: a sign other than "+" or "-", or a product without sub-products, also ends in true.
bool Atualiza_Estoque_SubProduto(TDescTransacao& transacao, const QString& codigo, const QString& campoEstoque,
    bool porProduto, const Decimal& quantidade, const QString& sinal, const OrigemEstoque& origem)
{
    const QString coluna = campoEstoque.trimmed().toUpper();
    if (!coluna.contains(kPrefixoEstoque))
        return false;
    exigirNomeSql(coluna);
    bool numero = false;
    // The branch is whatever follows the prefix: ESTOQUE_ATUAL_FILIAL12 gives 12, and a suffix
    // that is not a number is refused below.
    const int filial = coluna.mid(coluna.indexOf(kPrefixoEstoque) + kPrefixoEstoque.size()).toInt(&numero);
    if (!numero)
        return false;
    if (sinal != QLatin1String("+") && sinal != QLatin1String("-"))
        return true;

    struct Linha {
        QString subProduto;
        Decimal fator;
    };
    // By product, each sub-product moves by the quantity times its QTDE_UTILIZADA; otherwise
    // `codigo` is itself the sub-product, with a factor of 1. The list is complete before the
    // first movement is written.
    QList<Linha> linhas;
    if (porProduto) {
        QSqlQuery q = Executa_Select(
            QStringLiteral("select CODIGO_SUB_PRODUTO, QTDE_UTILIZADA from SUB_PRODUTO_ITENS where CODIGO_PRODUTO = ?"),
            { codigo });
        while (q.next())
            linhas.append({ q.value(0).toString(), decimalDoCampo(q, 1) });
    } else {
        linhas.append({ codigo, Decimal(1) });
    }
    RazaoEstoque razao(transacao);
    const QString tabela = QStringLiteral("SUB_PRODUTO");
    for (const Linha& linha : linhas) {
        // The column keeps two places: the movement is rounded to them here, not left to the database.
        Decimal exato = quantidade * linha.fator;
        if (sinal == QLatin1String("-"))
            exato = -exato;
        // The movement carries both the part meant for the column and the unrounded amount: 3
        // units at 0.125 with "-" have an exact amount of -0.375.
        razao.mover({ tabela, linha.subProduto, Parte_Da_Coluna(tabela, exato), false, exato }, filial, origem);
    }
    return true;
}

// Returns false, with nothing changed, when the transfer does not exist or is already cancelled;
// failures are thrown. With `confirmar` false the caller has to commit, and until then the locks
// stay held.
bool Cancela_Transferencia(qint64 chave, const QString& motivo, TDescTransacao& transacao, bool confirmar)
{
    // A transaction the caller already opened is used as it is; one is started only when there is
    // none. This stands before the try because a start that fails leaves nothing to roll back.
    if (transacao.IdTransacao == 0 && !ConfigTransa(transacao))
        throw AbortoSilencioso();
    try {
        const TransacaoEmUso emUso(transacao);
        // The header locked and its status read in this unit: a second workstation cancelling or altering the
        // same transfer waits here and then fails, so its stock is never given back twice.
        QSqlQuery cabecalho = Executa_Select(
            QStringLiteral("select STATUS from TRF_BASIC where CHAVE_TRANSF = ? for update with lock"), { chave });
        if (!cabecalho.next() || cabecalho.value(0).toString().trimmed() == QLatin1String("C")) {
            // Nothing was written, but the commit ends the unit, which would otherwise stay open
            // with the header locked.
            if (confirmar)
                CommitTransa(transacao);
            return false;
        }
        struct Item {
            int origem = 0, destino = 0;
            QString produto;
            Decimal qtde;
            int ordem = 0;
        };
        QList<Item> itens; // read first: the writes below run on the same connection
        QSqlQuery q = Executa_Select(
            QStringLiteral("select T.ORIGEM, T.DESTINO, I.CODIGO_PRODUTO, I.QTDE, I.ORDEM from TRF_BASIC T "
                           "join TRF_ITENS I on I.CHAVE_TRANSF = T.CHAVE_TRANSF "
                           "where T.CHAVE_TRANSF = ? order by I.ORDEM"),
            { chave });
        while (q.next())
            itens.append({ q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), decimalDoCampo(q, 3),
                q.value(4).toInt() });
        QStringList produtos;
        for (const Item& item : itens)
            produtos << item.produto;
        // The locks come after the header's and before any movement, so two operations on the same
        // products do not interleave their stock changes.
        Trava_Estoques_Em_Ordem(transacao, produtos);
        const DocumentoEstoque documento { TipoDocEstoque::Transferencia, chave };
        RazaoEstoque razao(transacao);
        const bool noRazao = Documento_No_Razao(documento);
        std::optional<RegraEstoque> regra;
        // Exactly one of the two ways gives the stock back; running both would return it twice. A
        // document in the ledger is undone from its own movements, and `regra` then stays empty,
        // so the loop below only audits.
        if (noRazao)
            Desfaz_Movimentos_Documento(razao, documento, MotivoEstoque::Estorno);
        else
            regra.emplace(transacao, produtos);
        for (const Item& item : itens) {
            if (regra) {
                const OrigemEstoque origem { documento, item.ordem, MotivoEstoque::Estorno };
                // The transfer is run backwards: 5 units sent from branch 1 to branch 2 enter
                // branch 1 again and leave branch 2.
                regra->mover(razao, item.produto, item.origem, item.qtde, SentidoEstoque::Entrada, origem);
                regra->mover(razao, item.produto, item.destino, item.qtde, SentidoEstoque::Saida, origem);
            }
            Auditoria_Sistema(QStringLiteral("A"),
                QStringLiteral("CANCELOU TRANSF DE PROD, CHAVE=%1 FILIAL ORIG=%2FILIAL DESTINO=%3 PROD=%4 QTDE=%5")
                    .arg(QString::number(chave), QString::number(item.origem), QString::number(item.destino),
                        item.produto, item.qtde.normalizado().toString()),
                transacao);
        }
        const Condicao daChave(QStringLiteral(" where CHAVE_TRANSF = ?"), { chave });
        // This is the status tested at the top, so a repeated cancellation stops there and returns
        // false.
        AlteraRegistro(QStringLiteral("TRF_BASIC"), QStringLiteral("STATUS"), QStringLiteral("C"), daChave, transacao);
        AlteraRegistro(
            QStringLiteral("TRF_BASIC"), QStringLiteral("CANCELADA_POR"), sessao().iCodigoUsuario, daChave, transacao);
        AlteraRegistro(
            QStringLiteral("TRF_BASIC"), QStringLiteral("DATA_CANCELAMENTO"), plataforma::hoje(), daChave, transacao);
        AlteraRegistro(QStringLiteral("TRF_BASIC"), QStringLiteral("OBS"), motivo, daChave, transacao);
        if (confirmar)
            CommitTransa(transacao);
    } catch (...) {
        try {
            // The whole transaction is undone even when it belongs to the caller and `confirmar`
            // is false, including what the caller wrote before this call.
            RoolBack(transacao);
        } catch (const std::exception&) {
            // nothing was open any more: the original error is the one to report
        }
        throw;
    }
    return true;
}

} // namespace pellurix
