/*
 * Works out the closing amounts of a document from plain values, with no state between calls.
 * CalculaTotaisFechamento goes from products to subtotal, net total, cash and change, in that
 * order, because each step needs the one before. The discount functions share
 * descontoDoPercentual, so the percentage is turned into money in one way. TotDescPercent gives
 * the discount as a fraction, the form CalculaLucroItemPed takes.
 */
#include "sales/orders/fechamento/TotaisFechamento.h"

namespace pellurix {

namespace {
// Places kept by quotients that are stored later (8 places in VEN_ITENS) or multiplied again.
constexpr int kCasasQuociente = 12;
const Decimal kCem(100);

// The percentage's share of the products total, in money.
Decimal descontoDoPercentual(const Decimal& totalProdutos, const Decimal& descPerc)
{
    return arredondaMoeda(
        (descPerc * totalProdutos).dividido(kCem, kCasasQuociente, Arredondamento::MeioParaCima), kCasasDinheiro);
}
} // namespace

Decimal arredondaMoeda(const Decimal& valor, int casasMoeda)
{
    return valor.arredondado(casasMoeda, Arredondamento::MeioParaCima);
}

Decimal TotalProdutosPed(const QList<Decimal>& totaisItens)
{
    Decimal soma;
    for (const Decimal& total : totaisItens)
        soma += total;
    // Half to even, unlike arredondaMoeda: a sum of 0.125 gives 0.12 here and 0.13 there.
    return soma.arredondado(2, Arredondamento::MeioParaPar);
}

Decimal CalculaTroco(const PagamentosFechamento& pagamentos, const Decimal& totalLiquido)
{
    const Decimal troco = pagamentos.outros() + pagamentos.dinheiro - totalLiquido;
    return troco > Decimal() ? troco : Decimal();
}

TotaisFechamento CalculaTotaisFechamento(const EntradaFechamento& e)
{
    TotaisFechamento t;
    t.totalProdutos = e.totalProdutos;
    // Products 199.99 at 5 % give 9.9995, rounded to 10.00; with surcharge 3.00 and discount value
    // 2.00 the subtotal is 190.99.
    t.subTotal = e.totalProdutos + e.acrescimo - (descontoDoPercentual(e.totalProdutos, e.descPerc) + e.descVr);
    t.totalLiquido = t.subTotal + e.frete;
    t.pagamentos = e.pagamentos;
    if (!e.manterDinheiro) {
        const Decimal dinheiro = t.totalLiquido - e.pagamentos.outros();
        // When the other payments pass the net total, cash is 0 and the excess becomes change: net
        // 100 with 120 on card gives change 20.
        t.pagamentos.dinheiro = dinheiro.negativo() ? Decimal() : dinheiro;
    }
    t.troco = CalculaTroco(t.pagamentos, t.totalLiquido);
    return t;
}

Decimal TotDescontoPed(const Decimal& totalProdutos, const Decimal& descPerc, const Decimal& descVr)
{
    Decimal desconto = descVr;
    if (descPerc > Decimal() && totalProdutos > Decimal())
        desconto += descontoDoPercentual(totalProdutos, descPerc);
    return desconto;
}

Decimal DescontoTotal_VrPed(const Decimal& totalProdutos, const Decimal& descPerc, const Decimal& descVr)
{
    return descVr + descontoDoPercentual(totalProdutos, descPerc);
}

Decimal TotDescPercent(const Decimal& totalProdutos, const Decimal& descPerc, const Decimal& descVr)
{
    // Guards the division below.
    if (totalProdutos.isZero())
        return {};
    return TotDescontoPed(totalProdutos, descPerc, descVr)
        .dividido(totalProdutos, kCasasQuociente, Arredondamento::MeioParaCima);
}

Decimal CalculaLucroItemPed(
    const Decimal& totalItem, const Decimal& quantidade, const Decimal& fracaoDesconto, const Decimal* custoUnitario)
{
    // A null pointer means the cost is unknown, which differs from a cost of 0, where the whole
    // net price is profit.
    if (!custoUnitario)
        return {};
    const Decimal liquido = totalItem - fracaoDesconto * totalItem;
    // A zero quantity would divide by zero; the profit is then 0. For a total of 100, quantity 4,
    // fraction 0.10 and cost 15, the net unit price is 22.50 and the profit 30.
    const Decimal unitario
        = quantidade.isZero() ? Decimal() : liquido.dividido(quantidade, kCasasQuociente, Arredondamento::MeioParaCima);
    return (quantidade * (unitario - *custoUnitario)).arredondado(kCasasQuociente, Arredondamento::MeioParaCima);
}

} // namespace pellurix
