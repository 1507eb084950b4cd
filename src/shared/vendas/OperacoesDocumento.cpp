/*
 * Carries a sale's document through receipt, coupon numbering, stock and cancellation, and removes
 * empty duplicates of the day's orders. Receipt is the longest path: it marks the document, passes
 * the coupon number on to the order it came from and then, if configured, lowers the stock. These
 * steps write in the caller's transaction and leave the commit to it. The removal of duplicates
 * instead opens a unit of work for each document it deletes, and logs each step.
 */
#include "shared/vendas/OperacoesDocumento.h"

#include "platform/Relogio.h"
#include "shared/caixa/EstornoDaVenda.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/Estoque.h"
#include "shared/estoque/RazaoEstoque.h"
#include "shared/estoque/RegraEstoque.h"
#include "shared/logs/EstadoLogs.h"
#include "shared/logs/LogDiversos.h"

#include <QSqlQuery>
#include <optional>

namespace pellurix {

namespace {
const QString kVenBasicOperacoesDocumento = QStringLiteral("VEN_BASIC");

Condicao daChave(int chave)
{
    return Condicao(QStringLiteral(" where CHAVE_TABELA = ?"), { chave });
}

bool configuracaoLigada(const char* chave)
{
    // Only "S" turns a setting on; an empty or other value counts as off.
    return Le_Config_Silencioso(QStringLiteral("TXT"), QLatin1String(chave), false).trimmed() == QLatin1String("S");
}

} // namespace

void Baixa_Estoque_Documento(int chave, int filial, TDescTransacao& transacao)
{
    struct Item {
        QString produto;
        Decimal qtde;
        int ordem = 0;
    };
    // Quantities go on as stored; the direction of the movement is given by SentidoEstoque, not by
    // a sign set here.
    QList<Item> itens; // read whole first: the writes run on the same connection
    QSqlQuery q = Executa_Select(
        QStringLiteral("Select CODIGO_PRODUTO, QTDE, ORDEM from VEN_ITENS where CHAVE_TABELA = ? order by ORDEM "),
        { chave });
    while (q.next())
        itens.append({ textoDoCampo(q, 0), decimalDoCampo(q, 1), q.value(2).toInt() });
    QStringList produtos;
    for (const Item& item : itens)
        produtos << item.produto;
    // Built once with the products of all the items, before the first movement.
    const RegraEstoque regra(transacao, produtos);
    RazaoEstoque razao(transacao);
    // One movement for each item, carrying the sale's key and the item's order, so a product sold
    // on two lines keeps two distinct movements. Nothing here asks whether the stock was already
    // lowered: Registra_Recebimento_Cupom calls this only after its own RECEBIDO test.
    for (const Item& item : itens)
        regra.mover(razao, item.produto, filial, item.qtde, SentidoEstoque::SaidaAoCliente,
            { { TipoDocEstoque::Venda, chave }, item.ordem, MotivoEstoque::Cupom });
}

namespace {

// A row that holds nothing of a sale: no item, no service, no fiscal data.
bool documentoVazio(const QString& chave)
{
    const Condicao condicao(QStringLiteral(" AND CHAVE_TABELA = ?"), { chave.toInt() });
    // The count comes as text, and anything other than "0" keeps the document, so an unexpected
    // answer does not lead to a deletion. Rows in VEN_ORCA, VEN_EXTRAS or VEN_PLANO do not count
    // as content: excluirDuplicado deletes them with the document.
    for (const char* tabela : { "VEN_ITENS", "VEN_SERV", "VEN_NF" })
        if (MostraCampo_Count(QLatin1String(tabela), QStringLiteral("CHAVE_TABELA"), condicao) != QLatin1String("0"))
            return false;
    return true;
}

QString tabelaComLog(const QString& tabela)
{
    const QString& log = estadoLogs().sArquivoLogAtual;
    // With a current log file the table name is prefixed with "ARQ_LOG=", the file and a fixed
    // mark, all separated by bars. Without one the plain name is used.
    return log.isEmpty() ? tabela : QStringLiteral("ARQ_LOG=") + log + QStringLiteral("|23032017100007|") + tabela;
}

void excluirDuplicado(const QString& numero, const QString& chave)
{
    Grava_Log_Diversos(QStringLiteral("25042017120849"),
        QStringLiteral("Erro, foi encontrado o pedido ") + numero + QStringLiteral(" SEM NENHUM ITEM"));
    Grava_Log_Diversos(QStringLiteral("13042017115642a"),
        QStringLiteral("Vai criar nova transacao para excluir duplicidade do pedido sem itens, de Nr ") + numero);
    // Held in an optional so that the handler below can end it at a chosen point, between its two
    // log lines.
    std::optional<UnidadeDeTrabalho> unidade(std::in_place);
    Grava_Log_Diversos(QStringLiteral("13042017115642b"),
        QStringLiteral("Criou nova transacao para excluir duplicidade do pedido sem itens... "));
    Grava_Log_Diversos(QStringLiteral("23032017111557a"),
        QStringLiteral("Vai excluir duplicidade do pedido sem itens, de Nr ") + numero);
    const Condicao condicao(QStringLiteral(" where CHAVE_TABELA = ?"), { chave.toInt() });
    // The rows that hang on the document go with it, or the database refuses the delete.
    for (const char* dependente : { "VEN_ORCA", "VEN_EXTRAS", "VEN_PLANO" })
        ExcluiRegistro(QLatin1String(dependente), condicao, *unidade);
    // Last of the deletes, since the dependent rows point to this one.
    ExcluiRegistro(tabelaComLog(kVenBasicOperacoesDocumento), condicao, *unidade);
    Grava_Log_Diversos(
        QStringLiteral("23032017111557b"), QStringLiteral("Excluiu duplicidade do pedido sem itens ..."));
    Grava_Log_Diversos(QStringLiteral("23032017151535a"),
        QStringLiteral("Vai commitar exclusao de duplicidade do pedido sem itens, de Nr ") + numero);
    // Only the commit is guarded. A delete that fails above goes up to the caller, and the
    // remaining duplicates are not handled.
    try {
        unidade->commit();
    } catch (const std::exception& erro) {
        Grava_Log_Diversos(QStringLiteral("13042017120538"),
            QStringLiteral("Erro ao tentar commitar exclusao de duplicidades de pedidos.") + textoDoErro(erro));
        Grava_Log_Diversos(QStringLiteral("23032017151623b"), QStringLiteral("Vai executar RoolBack()"));
        // Destroying the unit without a commit undoes the deletes.
        unidade.reset();
        Grava_Log_Diversos(QStringLiteral("23032017151623c"), QStringLiteral("Executou RoolBack()"));
        // A failed commit ends here, logged and not raised, so the caller's loop goes on to the
        // next document.
        return;
    }
    Grava_Log_Diversos(
        QStringLiteral("23032017151535b"), QStringLiteral("Commitou exclusao de duplicidade do pedido sem itens..."));
}
} // namespace

bool Registra_Recebimento_Cupom(int chave, const QDate& dataQuitacao, TDescTransacao& transacao, const QString& cupom)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("select RECEBIDO, ORIGEM_DOC, TIPO_DOC, FILIAL from VEN_BASIC where CHAVE_TABELA = ?"),
        { chave });
    // A missing document answers true, just as one already received does: the result does not tell
    // whether anything was written.
    if (!q.next())
        return true;
    // This makes a repeated call harmless: without it the same coupon would lower the stock a
    // second time.
    if (textoDoCampo(q, 0).trimmed() == QLatin1String("S"))
        return true;
    const QString tipo = textoDoCampo(q, 2).trimmed();
    const int filial = q.value(3).toInt();

    const Condicao documento = daChave(chave);
    AlteraRegistro(kVenBasicOperacoesDocumento, QStringLiteral("RECEBIDO"), QStringLiteral("S"), documento, transacao);
    AlteraRegistro(kVenBasicOperacoesDocumento, QStringLiteral("STATUS"), QStringLiteral("F"), documento, transacao);
    AlteraRegistro(kVenBasicOperacoesDocumento, QStringLiteral("DATA_QUITACAO"), dataQuitacao, documento, transacao);
    Numera_Cupom_Fiscal(chave, cupom, transacao);
    // Either setting is enough, and only documents of type PED lower the stock here. An "NFC"
    // document is marked and numbered, but its stock is left to others.
    if ((configuracaoLigada("Imp_Fiscal-Bx_Est_Apos_Rec_Cx") || configuracaoLigada("Imp_Fiscal-Baixar_Estoque"))
        && tipo == QLatin1String("PED"))
        Baixa_Estoque_Documento(chave, filial, transacao);
    return true;
}

void Numera_Cupom_Fiscal(int chave, const QString& cupom, TDescTransacao& transacao)
{
    QString origem;
    {
        // Puts the caller's transaction in use for the read, so an origin written by the same save
        // and not yet committed is found. The inner block ends this before the writes, which
        // receive the transaction themselves.
        const TransacaoEmUso emUso(transacao);
        QSqlQuery q
            = Executa_Select(QStringLiteral("select ORIGEM_DOC from VEN_BASIC where CHAVE_TABELA = ?"), { chave });
        if (q.next())
            origem = textoDoCampo(q, 0).trimmed();
    }
    AlteraRegistro(kVenBasicOperacoesDocumento, QStringLiteral("NR_CUPOM_FISCAL"), cupom, daChave(chave), transacao);
    // The order's save count moves with its link: a screen that loaded it before its coupon is refused when it saves.
    if (!origem.isEmpty())
        RodaSqlGenerico(
            QStringLiteral("update VEN_BASIC set VINCULO_DOC = ?, VERSAO = VERSAO + 1 where NR_PED_ORC_OS = ?"),
            transacao, { cupom, origem });
}

bool Cancela_Documento_Venda(int chave, TDescTransacao& transacao)
{
    // Checked before the money is returned, so cancelling the same document twice does not return
    // it twice.
    if (MostraCampo_Txt(kVenBasicOperacoesDocumento, QStringLiteral("CHAVE_TABELA"), QString::number(chave),
            QStringLiteral("CANCELADO"))
            .trimmed()
        == QLatin1String("S"))
        return true;
    // Its money leaves the till as every cancelled sale's does: a closed shift stays as it closed. Asked while the
    // document is still a sale.
    Devolve_Venda_Cancelada(chave,
        MostraCampo_Txt(kVenBasicOperacoesDocumento, QStringLiteral("CHAVE_TABELA"), QString::number(chave),
            QStringLiteral("NR_PED_ORC_OS"))
            .trimmed(),
        transacao);
    const Condicao documento = daChave(chave);
    AlteraRegistro(kVenBasicOperacoesDocumento, QStringLiteral("RECEBIDO"), QStringLiteral("N"), documento, transacao);
    AlteraRegistro(kVenBasicOperacoesDocumento, QStringLiteral("CANCELADO"), QStringLiteral("S"), documento, transacao);
    // An empty QVariant stands for null: the settlement date, and below it the closing date and
    // the form of payment, are cleared.
    AlteraRegistro(kVenBasicOperacoesDocumento, QStringLiteral("DATA_QUITACAO"), QVariant(), documento, transacao);
    AlteraRegistro(kVenBasicOperacoesDocumento, QStringLiteral("VENDA"), QStringLiteral("N"), documento, transacao);
    AlteraRegistro(kVenBasicOperacoesDocumento, QStringLiteral("DATA_FECHAMENTO"), QVariant(), documento, transacao);
    AlteraRegistro(kVenBasicOperacoesDocumento, QStringLiteral("FORMA_PGTO"), QVariant(), documento, transacao);
    return true;
}

bool Exclui_Pedidos_Duplicados_Sem_Itens()
{
    QStringList numeros;
    {
        // Looks only at today's documents of the session's branch, and picks the numbers held by
        // more than one of them.
        QSqlQuery q = Executa_Select(
            QStringLiteral(
                " select b.NR_PED_ORC_OS, COUNT(b.NR_PED_ORC_OS)  from VEN_BASIC b  WHERE B.DATA_EMISSAO = ? "
                "AND B.FILIAL = ? group by b.NR_PED_ORC_OS  having count(b.NR_PED_ORC_OS) > 1 "),
            { plataforma::hoje(), sessao().iCodigoFilial });
        while (q.next()) {
            const QString numero = textoDoCampo(q, 0);
            if (numero.isEmpty())
                break;
            numeros << numero;
        }
    }
    bool excluiu = false;
    for (const QString& numero : numeros) {
        QStringList chaves;
        // Searches by number alone, so a document of another day with the same number is tested
        // too.
        QSqlQuery q = Executa_Select(
            QStringLiteral(" select b.CHAVE_TABELA, b.NR_PED_ORC_OS  from VEN_BASIC b where NR_PED_ORC_OS=?"),
            { numero });
        while (q.next()) {
            const QString chave = textoDoCampo(q, 0);
            if (chave.isEmpty())
                break;
            chaves << chave;
        }
        // The keys were gathered first, so the deletes run after the query has been read to its
        // end.
        for (const QString& chave : chaves) {
            // If PED01-8 has key 501 with three items and key 502 with none, only 502 is deleted.
            // Two copies that both have items are both kept.
            if (!documentoVazio(chave))
                continue;
            excluirDuplicado(numero, chave);
            excluiu = true;
        }
    }
    // Logged only when repeated numbers were found and every copy held something; a day without
    // repeated numbers leaves no line.
    if (!numeros.isEmpty() && !excluiu)
        Grava_Log_Diversos(QStringLiteral("25042017121424"),
            QStringLiteral("OK, NAO FOI necessario excluir NENHUM PEDIDO em duplicidade"));
    return true;
}

} // namespace pellurix
