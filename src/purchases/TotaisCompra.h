#pragma once

#include "purchases/DocumentoCompra.h"

#include <optional>

// The arithmetic of a purchase's totals: the document total, the sums of the lines, the header totals taken
// from the lines, the apportioning of the header's charges over the lines and the cost of every line.
namespace pellurix::compras {

// Products + ICMS ST + freight FOB + insurance + expenses + IPI - discount. Freight CIF and ICMS DIF are
// shown and stored but never part of the total.
Decimal Calcula_Total_NF(const TotaisCabecalho& t);

// Sum of the line totals (SomaItens, Calcula_Total_Itens).
Decimal Soma_Itens(const QList<ItemCompra>& itens);
// Sum of line total x IPI rate / 100 (the save's IPI of the lines).
Decimal Soma_Ipi(const QList<ItemCompra>& itens);

// The header totals built from the lines (Totaliza_Itens). Nothing when the lines sum below the products
// total last typed in the header: the header keeps what the user typed there.
std::optional<TotaisCabecalho> Totaliza_Itens(
    const QList<ItemCompra>& itens, const TotaisCabecalho& atuais, const Decimal& valorProdutosDigitado);

// Apportions the header's freight FOB, expenses, discount and insurance over the lines by each line's share of
// the sum of unit price x quantity. The last line takes what the others left, so each charge sums exactly to
// the header's. False, and nothing changed, when that sum is zero (there is nothing to share by).
bool Rateia_Valores_Itens(QList<ItemCompra>& itens, const TotaisCabecalho& cabecalho);

// The unit cost of a line from its own values divided by its quantity (button " Custo"): unit price plus ICMS
// ST, IPI, freight, expenses, ICMS DIF and insurance per unit, less the discount per unit, each counted only
// when positive, with the eight places of the column. A quantity of zero gives the unit price.
Decimal Custo_Unitario_Pelo_Item(const ItemCompra& item);

} // namespace pellurix::compras
