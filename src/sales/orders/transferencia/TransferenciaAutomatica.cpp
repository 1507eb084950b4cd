/*
 * Covers a sale's stock shortage by transferring goods from other branches.
 * Monta_Proposta_Transferencia turns the order into one line per product that is short,
 * Recalcula_Item_Transferencia refreshes a line's origin balance, and
 * Verifica_Proposta_Transferencia returns the reason the proposal cannot go ahead, or an empty
 * string. Grava_Transferencias then writes the transfers, their stock movements and the audit
 * entries in the caller's transaction. Balances are read when a line is recalculated and not again
 * on checking or saving, so a changed origin needs a new recalculation first.
 */
#include "sales/orders/transferencia/TransferenciaAutomatica.h"

#include "platform/Relogio.h"
#include "sales/orders/gravacao/PedidoParaGravar.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/Estoque.h"
#include "shared/estoque/RegraEstoque.h"

#include <QMap>
#include <QSqlQuery>

namespace pellurix {

namespace {
// The goods leave the origin and enter the destination by the stock rule, recorded as the transfer's line.
void moverEstoque(const QString& codigo, int origem, int destino, const Decimal& quantidade, TDescTransacao& transacao,
    const OrigemEstoque& linha)
{
    // Both movements get the same transaction and the same document line, so the exit and the
    // entry belong to one transfer and are committed or rolled back with it.
    Move_Estoque_Documento(transacao, codigo, origem, quantidade, SentidoEstoque::Saida, linha);
    Move_Estoque_Documento(transacao, codigo, destino, quantidade, SentidoEstoque::Entrada, linha);
}
} // namespace

// A blank setting falls back to the session's branch. Text that is not a number becomes 0, which
// Verifica_Proposta_Transferencia treats as a missing origin.
int filialOrigemPreferida()
{
    const QString preferida
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("PEDIDO-FILIAL_ESTOQUE"), false).trimmed();
    return preferida.isEmpty() ? sessao().iCodigoFilial : preferida.toInt();
}

QList<LinhaTransferencia> Monta_Proposta_Transferencia(
    const PedidoParaGravar& pedido, int origem, const QString& transferenciasAnteriores)
{
    // Quantities are added up per product before they are compared with the stock. With 5 in
    // stock, items of 3 and 4 each fit alone, but together they need 7 and leave 2 to transfer.
    QMap<QString, Decimal> vendido;
    QMap<QString, int> primeiraOrdem;
    for (const ItemParaGravar& item : pedido.itens) {
        if (item.codigo.isEmpty())
            continue;
        vendido[item.codigo] += item.qtde;
        if (!primeiraOrdem.contains(item.codigo))
            primeiraOrdem.insert(item.codigo, item.ordem);
    }
    QList<LinhaTransferencia> linhas;
    for (auto it = vendido.cbegin(); it != vendido.cend(); ++it) {
        const Decimal estoque = Estoque_Produto_Filial(it.key(), pedido.filialEstoque);
        // Selling exactly what is in stock needs no transfer.
        if (it.value() <= estoque)
            continue;
        LinhaTransferencia l;
        l.ordemItem = primeiraOrdem.value(it.key());
        l.codigo = it.key();
        l.nome
            = MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), it.key(), QStringLiteral("NOME"));
        l.estoque = l.estoqueOriginal = estoque;
        l.vendida = it.value();
        // The difference is negative here, so abs gives the shortage: 5 in stock and 7 sold give
        // 2. A stock already at -1 with 2 sold gives 3, which also covers the negative balance.
        l.transferir = (estoque - it.value()).abs();
        l.origem = origem;
        // A product already moved by one of the earlier transfers takes its origin from there
        // instead of the default. The keys arrive as comma-separated text and are bound as
        // parameters: "12, 15" makes IN (?,?) with 12 and 15, and the product code is bound last
        // to match the final marker.
        if (!transferenciasAnteriores.trimmed().isEmpty()) {
            QVariantList valores;
            QStringList marcas;
            for (const QString& chave : transferenciasAnteriores.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                valores << chave.trimmed().toLongLong();
                marcas << QStringLiteral("?");
            }
            valores << it.key();
            const QVariant anterior = Consulta_Valor_SQL(QStringLiteral("SELECT T.ORIGEM FROM TRF_BASIC T LEFT JOIN "
                                                                        "TRF_ITENS TI ON T.CHAVE_TRANSF = "
                                                                        "TI.CHAVE_TRANSF WHERE T.CHAVE_TRANSF IN (")
                    + marcas.join(QLatin1Char(',')) + QStringLiteral(") AND TI.CODIGO_PRODUTO = ?"),
                valores);
            // No matching row converts to 0, so the default origin stays.
            if (anterior.toInt() > 0)
                l.origem = anterior.toInt();
        }
        Recalcula_Item_Transferencia(l, pedido.filialEstoque);
        linhas << l;
    }
    // The map runs in product code order; sorting by the first item's number puts the lines back
    // in the order of the sale.
    std::sort(linhas.begin(), linhas.end(),
        [](const LinhaTransferencia& a, const LinhaTransferencia& b) { return a.ordemItem < b.ordemItem; });
    return linhas;
}

// An origin equal to the destination counts as a zero balance, because a branch cannot supply its
// own shortage; the check then refuses the line. Without an origin the balance is left as it was.
void Recalcula_Item_Transferencia(LinhaTransferencia& l, int destino)
{
    l.transferir = l.transferir.abs();
    if (l.origem <= 0)
        return;
    l.estoqueOrigem = l.origem == destino ? Decimal() : Estoque_Produto_Filial(l.codigo, l.origem);
}

QString Verifica_Proposta_Transferencia(const QList<LinhaTransferencia>& linhas)
{
    // Missing origins are looked for first, since the balance compared in the second loop is only
    // worked out for lines that have one.
    for (const LinhaTransferencia& l : linhas)
        if (l.origem <= 0)
            return QStringLiteral("É necessário informar a filial de origem do estoque no seguinte produto: \n\r")
                + l.codigo + QStringLiteral(" - ") + l.nome;
    for (const LinhaTransferencia& l : linhas)
        if (l.transferir > l.estoqueOrigem)
            return QStringLiteral("Exitem itens sem saldo para realizar a transferência.||Não é possível prosseguir "
                                  "sem estoque.|Verifique as linhas em vermelho para proceder com a correção.");
    return {};
}

QList<qint64> Grava_Transferencias(const QList<LinhaTransferencia>& linhas, int destino, TDescTransacao& transacao)
{
    // A transfer header holds a single origin, so lines are grouped by it: products coming from
    // branches 2 and 3 make two transfers, and the returned list has one key for each.
    QMap<int, QList<LinhaTransferencia>> porOrigem;
    for (const LinhaTransferencia& l : linhas)
        porOrigem[l.origem] << l;
    QList<qint64> chaves;
    const Sessao& s = sessao();
    for (auto it = porOrigem.cbegin(); it != porOrigem.cend(); ++it) {
        const qint64 chave = Proxima_Chave_Generator(
            QStringLiteral("GEN_TRF_BASIC_CHAVE_TRANSF"), QStringLiteral("TRF_BASIC"), QStringLiteral("CHAVE_TRANSF"));
        InsereRegisto(QStringLiteral("TRF_BASIC"),
            { QStringLiteral("CHAVE_TRANSF"), QStringLiteral("NUMERO_NF"), QStringLiteral("DATA"),
                QStringLiteral("ORIGEM"), QStringLiteral("DESTINO"), QStringLiteral("SOLICITADO_POR"),
                QStringLiteral("EXECUTADO_POR"), QStringLiteral("OBS") },
            { chave, QString(), plataforma::hoje(), it.key(), destino, s.iCodigoUsuario, s.iCodigoUsuario,
                QStringLiteral("TRANSFERENCIA AUTOMATICA REALIZADA NA TELA DE VENDA") },
            transacao);
        // The counter goes up only when a line is inserted, so a skipped line leaves no gap in
        // ORDEM.
        int ordem = 0;
        QStringList auditoria;
        for (const LinhaTransferencia& l : it.value()) {
            if (l.transferir > l.estoqueOrigem)
                continue;
            // The decimal comma becomes a point before parsing, as in "12,50" to "12.50"; a price
            // that cannot be parsed counts as zero and does not stop the transfer.
            const Decimal venda
                = Decimal::parse(MostraCampo_Num(QStringLiteral("PCO_PROD"), QStringLiteral("CODIGO_PRODUTO"), l.codigo,
                                     QStringLiteral("PRECO_VENDA"), Condicao(QStringLiteral(" AND GRUPO_DE_PRECO = 1")))
                                     .replace(QLatin1Char(','), QLatin1Char('.')))
                      .value_or(Decimal());
            const Decimal custo = Decimal::parse(MostraCampo_Num(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"),
                                                     l.codigo, QStringLiteral("PCO_CUSTO"))
                                                     .replace(QLatin1Char(','), QLatin1Char('.')))
                                      .value_or(Decimal());
            // The totals are rounded after the multiplication, half a cent going up: 3 x 2.335 is
            // 7.005 and is stored as 7.01.
            InsereRegisto(QStringLiteral("TRF_ITENS"),
                { QStringLiteral("CHAVE_TRANSF"), QStringLiteral("ORDEM"), QStringLiteral("CODIGO_PRODUTO"),
                    QStringLiteral("QTDE"), QStringLiteral("VR_TOT_PCO_VENDA"), QStringLiteral("VR_TOT_PCO_CUSTO") },
                { chave, ++ordem, l.codigo, QVariant::fromValue(l.transferir),
                    QVariant::fromValue((l.transferir * venda).arredondado(2, Arredondamento::MeioParaCima)),
                    QVariant::fromValue((custo * l.transferir).arredondado(2, Arredondamento::MeioParaCima)) },
                transacao);
            auditoria << QStringLiteral("INCLUSAO DE TRANSF DE PRODUTO,  CHAVE=") + QString::number(chave)
                    + QStringLiteral(" QTDE=") + l.transferir.normalizado().toString() + QStringLiteral(" PROD=")
                    + l.codigo + QLatin1Char(' ') + l.nome.left(60);
            // Runs after the insert has raised ordem, so the stock movement carries the same line
            // number as the TRF_ITENS row.
            moverEstoque(l.codigo, it.key(), destino, l.transferir, transacao,
                { { TipoDocEstoque::Transferencia, chave }, ordem, MotivoEstoque::Transferencia });
        }
        // The audit texts of one transfer are written together, in the same transaction as the
        // rows they describe.
        Auditoria_Sistema_Varios(QStringLiteral("I"), auditoria, transacao);
        chaves << chave;
    }
    return chaves;
}

} // namespace pellurix
