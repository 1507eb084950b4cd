#pragma once

#include "shared/core/Decimal.h"

#include <QList>

// The closing of an order or quote: totals, discounts, change and the profit of an item line. Exact; each
// rounding is the one the closing names (products total half to even, money half up).
namespace pellurix {

// The payment value fields of the closing tab.
struct PagamentosFechamento {
    Decimal cartaoCred;
    Decimal cartaoDeb;
    Decimal pix;
    Decimal prazo;
    Decimal cheque;
    Decimal dinheiro;

    // Everything but cash.
    Decimal outros() const { return cartaoCred + cartaoDeb + pix + prazo + cheque; }
};

struct EntradaFechamento {
    Decimal totalProdutos; // TotalProdutosPed
    Decimal descPerc; // C_DescPerc, in percent
    Decimal descVr; // C_DescVr
    Decimal acrescimo; // C_AcresVr
    Decimal frete; // C_VrFrete
    PagamentosFechamento pagamentos;
    // "¦NAO_ALTERE_CAMPO_DINHEIRO¦": the cash typed by the user stays.
    bool manterDinheiro = false;
};

struct TotaisFechamento {
    Decimal totalProdutos;
    Decimal subTotal;
    Decimal totalLiquido;
    PagamentosFechamento pagamentos; // cash recomputed unless kept
    Decimal troco;
};

// The amounts of a document (totals, discounts, payments, change, instalments) carry cents: they are stored
// so, the receivables and the NF-e hold two places, and what is shown must be what is stored. The 3- and
// 4-place money formats of the configuration are for unit prices.
inline constexpr int kCasasDinheiro = 2;

// Sum of the item totals, rounded half to even to 0.01.
Decimal TotalProdutosPed(const QList<Decimal>& totaisItens);

// SubTotal = products + addition - (discount % of products + discount value); net = SubTotal + freight;
// cash = net - the other payments, never negative (unless kept); then the change. The percentage's share
// of the products is money-rounded where it is computed, so every result is money as typed values are.
TotaisFechamento CalculaTotaisFechamento(const EntradaFechamento& entrada);

// Change: all payments less the net total; 0 when they do not pass it.
Decimal CalculaTroco(const PagamentosFechamento& pagamentos, const Decimal& totalLiquido);

// Discount value of the document: value plus the percentage of the products total, that share
// money-rounded as the net total takes it. The percentage counts only while both it and the products total
// are positive (TotDescontoPed); the header stores the plain sum (DescontoTotal_VrPed).
Decimal TotDescontoPed(const Decimal& totalProdutos, const Decimal& descPerc, const Decimal& descVr);
Decimal DescontoTotal_VrPed(const Decimal& totalProdutos, const Decimal& descPerc, const Decimal& descVr);
// The discount as a fraction of the products total (0.10 for 10 %); 0 on an empty order.
Decimal TotDescPercent(const Decimal& totalProdutos, const Decimal& descPerc, const Decimal& descVr);

// Profit of an item line: quantity x (net unit price - unit cost), the net unit price being the line total
// less the document's discount fraction, divided by the quantity. No cost known: 0.
Decimal CalculaLucroItemPed(
    const Decimal& totalItem, const Decimal& quantidade, const Decimal& fracaoDesconto, const Decimal* custoUnitario);

// Money rounding: half up to the money decimals (2, 3 or 4).
Decimal arredondaMoeda(const Decimal& valor, int casasMoeda);

} // namespace pellurix
