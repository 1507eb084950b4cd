/*
 * Recalculates the quote items that hold a product after its price or cost changed, and carries
 * the result into each quote's net total and payment lines. Atualiza_Orcamentos_Produto compares
 * the saved price and cost with the earlier ones, asks the user, then walks the items in one unit
 * of work. For each item it rereads the quote's totals, lets calculaItemOrcamento do the
 * arithmetic and writes the result. The reread matters because items of the same quote build on
 * each other's changes.
 */
#include "shared/estoque/Orcamentos.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/numeros/Numeros.h"

#include <QList>
#include <QSqlQuery>
#include <stdexcept>

namespace pellurix {
namespace {

constexpr int kCasasValor = 8; // VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO, VR_TOTAL_LIQUIDO, LUCRO
constexpr int kCasasPlano = 6; // VEN_PLANO

Decimal arredonda(const Decimal& valor, int casas) { return valor.arredondado(casas, Arredondamento::MeioParaCima); }

QVariant dec(const Decimal& valor) { return QVariant::fromValue(valor); }

struct LinhaOrcamento {
    qint64 chave = 0;
    int ordem = 0;
    ItemOrcamento item;
};

// Fills only the key, line number and quantity; the quote's totals stay empty until
// lerTotaisDoOrcamento sets them. A product that appears twice in a quote gives two entries, told
// apart by ORDEM.
QList<LinhaOrcamento> itensComProduto(const QString& codigoProduto)
{
    QList<LinhaOrcamento> linhas;
    QSqlQuery q = Executa_Select(QStringLiteral("select VI.CHAVE_TABELA, VI.ORDEM, VI.QTDE from VEN_ITENS VI "
                                                "join VEN_BASIC VB on VB.CHAVE_TABELA = VI.CHAVE_TABELA "
                                                "where VI.CODIGO_PRODUTO = ? and VB.TIPO_DOC = 'ORC' "
                                                "order by VI.CHAVE_TABELA, VI.ORDEM"),
        { codigoProduto });
    while (q.next())
        linhas.append({ q.value(0).toLongLong(), q.value(1).toInt(), { decimalDoCampo(q, 2), {}, {}, {}, {}, {} } });
    return linhas;
}

// The quote's totals as they stand now, inside the unit of work: an earlier item of the same quote may
// have changed them.
Decimal lerTotaisDoOrcamento(LinhaOrcamento& linha)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select DESCONTO_PERCENT, DESCONTO_VALOR, FRETE, MAO_OBRA, "
                                                "VR_TOTAL_LIQUIDO from VEN_BASIC where CHAVE_TABELA = ?"),
        { linha.chave });
    // A quote deleted since the items were listed ends the whole update: the exception reaches the
    // caller's catch before any commit.
    if (!q.next())
        throw std::runtime_error("orçamento não encontrado");
    linha.item.descontoPercent = decimalDoCampo(q, 0);
    linha.item.descontoValor = decimalDoCampo(q, 1);
    linha.item.frete = decimalDoCampo(q, 2);
    linha.item.maoObra = decimalDoCampo(q, 3);
    const Decimal liquidoAnterior = decimalDoCampo(q, 4);
    // The item itself is left out of the sum because calculaItemOrcamento adds it back at the new
    // price.
    QSqlQuery outros = Executa_Select(
        QStringLiteral("select sum(VALOR_TOTAL) from VEN_ITENS where CHAVE_TABELA = ? and ORDEM <> ?"),
        { linha.chave, linha.ordem });
    linha.item.totalOutrosItens = outros.next() ? decimalDoCampo(outros, 0) : Decimal();
    return liquidoAnterior;
}

// Scales every amount of every payment line by the same ratio, new net total over previous one.
// When the net goes from 1000 to 1100, a line of 250 becomes 275, and its gross and discount grow
// by the same tenth.
void repartePlano(qint64 chave, const Decimal& totalAnterior, const Decimal& totalNovo, TDescTransacao& transacao)
{
    static const QStringList colunas { QStringLiteral("VALOR"), QStringLiteral("VALOR_BRUTO"),
        QStringLiteral("VR_DESCONTO"), QStringLiteral("VR_LIQ_PECAS"), QStringLiteral("VR_LIQ_SERV") };
    QSqlQuery q = Executa_Select(QStringLiteral("select ORDEM, VALOR, VALOR_BRUTO, VR_DESCONTO, VR_LIQ_PECAS, "
                                                "VR_LIQ_SERV from VEN_PLANO where CHAVE_TABELA = ?"),
        { chave });
    while (q.next()) {
        const Condicao daLinha(QStringLiteral("where CHAVE_TABELA = ? And ORDEM = ?"), { chave, q.value(0) });
        for (int i = 0; i < colunas.size(); ++i)
            AlteraRegistro(QStringLiteral("VEN_PLANO"), colunas[i],
                dec(valorReescalado(decimalDoCampo(q, i + 1), totalAnterior, totalNovo)), daLinha, transacao);
    }
}

// A missing row reads as 0, so a product without a price in group 1 is treated as priced at 0.
Decimal primeiroValor(const QString& sql, const QString& codigo)
{
    QSqlQuery q = Executa_Select(sql, { codigo });
    return q.next() ? decimalDoCampo(q, 0) : Decimal();
}

} // namespace

// Example: quantity 2 at price 50 and cost 30, other items 100, a discount of 20 in all, freight 5
// and no labour. The gross is 200 and the item's total 100, so it bears 10 of the discount and
// totals 90 after it. The quote's net is 185 and the item's profit 90 - 60 = 30.
ValoresItemOrcamento calculaItemOrcamento(const ItemOrcamento& item, const Decimal& preco, const Decimal& custo)
{
    const Decimal bruto = preco * item.qtde + item.totalOutrosItens;
    const Decimal desconto = Calcula_Percentual(bruto, item.descontoPercent) + item.descontoValor;
    ValoresItemOrcamento v;
    // Only the stored unit value is cut to two places; the totals use the full price. Three units
    // at 1,999 store 2,00 as unit value but total 5,997.
    v.valorUnitario = arredonda(preco, 2);
    v.total = item.qtde * preco;
    // The item's share of the quote's discount, in proportion to its total.
    v.totalComDesconto = bruto.isZero()
        ? v.total
        : v.total - (desconto * v.total).dividido(bruto, kCasasValor, Arredondamento::MeioParaCima);
    v.liquidoOrcamento = bruto - desconto + item.frete - item.maoObra;
    // qtde * (totalComDesconto / qtde - custo), without dividing by a quantity that may be 0.
    v.lucro = arredonda(v.totalComDesconto - item.qtde * custo, 2);
    // Rounding these comes last, so that the discount share and the profit above are worked out
    // from the unrounded total.
    v.total = arredonda(v.total, kCasasValor);
    v.totalComDesconto = arredonda(v.totalComDesconto, kCasasValor);
    v.liquidoOrcamento = arredonda(v.liquidoOrcamento, kCasasValor);
    return v;
}

Decimal valorReescalado(const Decimal& valor, const Decimal& totalAnterior, const Decimal& totalNovo)
{
    if (valor.isZero() || totalAnterior.isZero())
        return {};
    // A share is positive when the value and the old total have the same sign, so two negatives
    // qualify: -50 of -1000 moved to 900 gives 45. A value of -50 in a total of 1000 gives 0.
    const bool partePositiva = valor.negativo() == totalAnterior.negativo();
    if (!partePositiva || totalNovo <= Decimal())
        return {};
    // Multiplying before dividing leaves a single rounding, at the end: 250 of 1000 moved to 900
    // is 225000 / 1000 = 225.
    return (valor * totalNovo).dividido(totalAnterior, kCasasPlano, Arredondamento::MeioParaCima);
}

bool Atualiza_Orcamentos_Produto(const QString& codigoProduto, const Decimal& custoAntes, const Decimal& precoAntes,
    const PerguntaSimNao& perguntar, QString* erro)
{
    try {
        const Decimal preco = primeiroValor(QStringLiteral("select first 1 PRECO_VENDA from PCO_PROD "
                                                           "where CODIGO_PRODUTO = ? and GRUPO_DE_PRECO = 1"),
            codigoProduto);
        const Decimal custo
            = primeiroValor(QStringLiteral("select PCO_CUSTO from PRODUTOS where CODIGO = ?"), codigoProduto);
        QList<LinhaOrcamento> linhas = itensComProduto(codigoProduto);
        // Leaving here spares the user a question when no quote holds the product.
        if (linhas.isEmpty())
            return false;

        bool atualizarPreco = false;
        bool atualizarLucro = false;
        // Only one question is ever asked. A change of cost alone offers the profit; any change of
        // price offers price and profit together, even if the cost changed too. With neither
        // changed, both flags stay false and nothing is opened.
        if (custo != custoAntes && preco == precoAntes)
            atualizarLucro = perguntar(
                QStringLiteral("Deseja atualizar o Lucro dos ítens de Orçamentos deste produto ?"), kTituloAtualizarOrcamento);
        if (preco != precoAntes)
            atualizarPreco = atualizarLucro = perguntar(
                QStringLiteral("Deseja atualizar o preço de venda dos ítens de Orçamentos deste produto ?"),
                kTituloAtualizarOrcamento);
        if (!atualizarPreco && !atualizarLucro)
            return false;

        // Opened only after the user has answered, so no transaction waits on a message box.
        UnidadeDeTrabalho unidade(QStringLiteral("Atualiza_Orcamentos_Produto"));
        for (LinhaOrcamento& linha : linhas) {
            // Must run for each item, after the previous one was written. With two lines of the
            // product in a quote, one unit each, going from 10 to 12 without discount, the net
            // goes 20, 22, 24: the second pass has to start from 22, both for the other items' sum
            // and for the payment lines' ratio.
            const Decimal liquidoAnterior = lerTotaisDoOrcamento(linha);
            const ValoresItemOrcamento v = calculaItemOrcamento(linha.item, preco, custo);
            const Condicao doItem(QStringLiteral("where CHAVE_TABELA = ? and ORDEM = ?"), { linha.chave, linha.ordem });
            const QString sufixo
                = QStringLiteral(" / CHAVE ORC.:") + QString::number(linha.chave) + QStringLiteral(" - COD. PROD.:") + codigoProduto;
            if (atualizarPreco) {
                AlteraRegistro(QStringLiteral("VEN_ITENS"), QStringLiteral("VALOR_UNITARIO"), dec(v.valorUnitario), doItem, unidade);
                AlteraRegistro(QStringLiteral("VEN_ITENS"), QStringLiteral("VALOR_TOTAL"), dec(v.total), doItem, unidade);
                AlteraRegistro(QStringLiteral("VEN_ITENS"), QStringLiteral("VALOR_TOTAL_COM_DESCONTO"),
                    dec(v.totalComDesconto), doItem, unidade);
                AlteraRegistro(QStringLiteral("VEN_BASIC"), QStringLiteral("VR_TOTAL_LIQUIDO"), dec(v.liquidoOrcamento),
                    Condicao(QStringLiteral("where CHAVE_TABELA = ?"), { linha.chave }), unidade);
                // Needs the net total read before the update just above; the quote row now holds
                // the new one.
                repartePlano(linha.chave, liquidoAnterior, v.liquidoOrcamento, unidade);
                Auditoria_Sistema(QStringLiteral("A"), QStringLiteral("ALTEROU PREÇO VENDA DO ÍTEM VEN_ITENS") + sufixo, unidade);
            }
            // Also runs after a price change, since the price question sets both flags. When only
            // the cost changed, this is the sole column written and the quote's totals stay as
            // they are.
            if (atualizarLucro) {
                AlteraRegistro(QStringLiteral("VEN_ITENS"), QStringLiteral("LUCRO"), dec(v.lucro), doItem, unidade);
                Auditoria_Sistema(QStringLiteral("A"), QStringLiteral("ALTEROU LUCRO DO ÍTEM VEN_ITENS") + sufixo, unidade);
            }
        }
        unidade.commit();
        return true;
    } catch (const AbortoSilencioso&) {
        return false; // the user gave up starting the transaction: nothing was written
    } catch (const std::exception& e) {
        // False also means "no items" or "user declined", so `erro` is what tells a failure apart;
        // a caller that passes null cannot see the difference.
        if (erro)
            *erro = QString::fromUtf8(e.what())
                + QStringLiteral("|Nao foi possível atualizar tabela de ítens de Pedido / Orçamento.");
        return false;
    }
}

} // namespace pellurix
