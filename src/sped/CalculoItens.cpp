/*
 * Computes the money amounts of purchase items and stores them in each item's calculo.
 * calculaItensCompra runs calculaItemCompra on each item, then corrects the last one for the
 * rounding of the discount shares. Amounts pass through centavos as they are made, so later sums
 * work on whole cents. Missing data is counted as zero and noted in the item's problemas instead
 * of stopping the calculation.
 */
#include "sped/CalculoItens.h"

namespace pellurix::sped {

namespace {

const Decimal kCem(100);

// The rate is in percent: 18 on 100.50 gives 1809 / 100 = 18.09. Dividing at six places leaves the
// cent rounding to centavos.
Decimal percentual(const Decimal& aliquota, const Decimal& base)
{
    return centavos((aliquota * base).dividido(kCem, 6, Arredondamento::MeioParaCima));
}

// The item's share of a document discount: value x discount / total; none over a zero total.
Decimal parteDoDesconto(const Decimal& valor, const Decimal& desconto, const Decimal& total, QStringList& problemas)
{
    if (desconto.isZero())
        return centavos(Decimal());
    // Without a total there is nothing to divide by, so the share is 0 and the item records why.
    if (total.isZero()) {
        problemas << QStringLiteral(
            "documento com desconto de %1 e total dos produtos zero: desconto do item considerado 0")
                         .arg(desconto.toString(2).replace(QLatin1Char('.'), QLatin1Char(',')));
        return centavos(Decimal());
    }
    // An item of 30.00 in a total of 90.00 with a discount of 10.00 takes 3.333333, rounded to
    // 3.33.
    return centavos((valor * desconto).dividido(total, 6, Arredondamento::MeioParaCima));
}

Decimal quantidade(const std::optional<Decimal>& qtde, QStringList& problemas)
{
    if (qtde)
        return *qtde;
    problemas << QStringLiteral("item sem quantidade: considerada 0");
    return Decimal();
}

// Called for items that give credit, so a missing rate is not reported where no ICMS would be
// computed anyway.
Decimal aliquotaExigida(const std::optional<Decimal>& aliquota, const QString& cfop, QStringList& problemas)
{
    if (aliquota)
        return *aliquota;
    problemas << QStringLiteral("item de CFOP %1 sem alíquota de ICMS: ICMS considerado 0").arg(cfop);
    return Decimal();
}

} // namespace

// 10.005 becomes 10.01 and is held as 10.0100.
Decimal centavos(const Decimal& valor)
{
    return valor.arredondado(2, Arredondamento::MeioParaCima).comEscala(4);
}

bool cfopCreditaIcms(const QString& cfop)
{
    // Entry codes start with 1, 2 or 3. The rest of the code is compared without that digit, so
    // 1403, 2403 and 3403 are refused alike.
    if (cfop.size() != 4 || !QStringLiteral("123").contains(cfop.front()))
        return false;
    static const QStringList semCredito { QStringLiteral("403"), QStringLiteral("406"), QStringLiteral("407"),
        QStringLiteral("551"), QStringLiteral("556") };
    return !semCredito.contains(cfop.mid(1));
}

bool cstSemIcmsProprio(const QString& cst)
{
    static const QStringList semIcms { QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("41"),
        QStringLiteral("50"), QStringLiteral("60") };
    // The origin digit is skipped, so "060" and "160" are treated the same.
    return cst.size() == 3 && semIcms.contains(cst.mid(1));
}

CalculoItem calculaItemCompra(const CompraLida& compra, const ItemCompraLido& item)
{
    CalculoItem c;
    c.qtde = quantidade(item.qtde, c.problemas);
    // The unit price is rounded to four places before multiplying. Rounding just the product could
    // give a different cent.
    const Decimal unitario = item.vrUnitario.arredondado(4, Arredondamento::MeioParaCima);
    c.valor = centavos(unitario * c.qtde);
    c.frete = percentual(item.percentualFrete, c.valor);
    c.desconto = parteDoDesconto(c.valor, compra.desconto, compra.totalProdutos, c.problemas);
    const Decimal valorTributavel = c.valor - c.desconto + c.frete;
    // A document that carries no ICMS (its total 0,00, as the supplier's note has it) gives no credit.
    const bool documentoSemIcms = compra.valorIcms && compra.valorIcms->isZero();
    const bool credita = cfopCreditaIcms(item.cfop) && !cstSemIcmsProprio(item.cst) && !documentoSemIcms;
    c.base = credita ? valorTributavel : centavos(Decimal());
    c.aliquotaIcms = credita ? aliquotaExigida(item.aliquotaIcms, item.cfop, c.problemas) : Decimal();
    c.icms = percentual(c.aliquotaIcms, c.base);
    c.baseIpi = valorTributavel;
    // IPI is charged on the value after discount and freight even when the item gives no ICMS
    // credit.
    c.ipi = percentual(item.aliquotaIpi, c.baseIpi);
    c.baseSt = centavos(item.baseSt);
    c.icmsSt = centavos(item.icmsSt);
    c.reducaoBase = centavos(item.reducaoBase);
    c.operacao = c.icmsSt + c.valor + c.frete + c.ipi - c.desconto;
    return c;
}

void calculaItensCompra(CompraLida& compra)
{
    Decimal descontoRepartido;
    for (ItemCompraLido& item : compra.itens) {
        item.calculo = calculaItemCompra(compra, item);
        descontoRepartido += item.calculo.desconto;
    }
    // Over a zero product total no share was made (each item says so): nothing to even out.
    if (compra.itens.isEmpty() || compra.totalProdutos.isZero())
        return;
    // Three items of 30.00 with a discount of 10.00 take 3.33 each, 9.99 in all. The last VL_OPR
    // then changes by 9.99 - 10.00 = -0.01, so the operations together reflect the full discount.
    // The item's own desconto stays 3.33.
    compra.itens.last().calculo.operacao += descontoRepartido - centavos(compra.desconto);
}

} // namespace pellurix::sped
