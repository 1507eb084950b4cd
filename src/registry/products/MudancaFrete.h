#pragma once

#include "registry/products/ReajustePrecos.h"
#include "shared/estoque/CalculoPreco.h"

#include <QString>

// "Mudar valor frete": one freight percentage set on the price rows of the products in three code ranges
// (product group, supplier, price group), each row's sale price recomputed from the product's purchase price
// by the chain of its cost factors. The plan is read on every Confirm; applying it is one unit of work that
// writes each row only where its price still holds the value read.
namespace pellurix {

struct FaixasFrete {
    QString grupoInicial, grupoFinal;
    QString fornecedorInicial, fornecedorFinal;
    QString precoInicial, precoFinal; // price groups
    QString frete; // "Perc. Frete %" as typed (empty counts as 0)
};

// The price rows of the ranges with their new prices. A product bought in reais is priced from PCO_COMPRA; one
// bought in dollars from PCO_COMPRA_DOLAR x the quotation of the latest date; neither (or a dollar price with
// no quotation stored) leaves the row out.
PlanoReajuste Planeja_Frete(const FaixasFrete& faixas);

// Confirm: the range checks (each told), the plan, the apply with PERC_FRETE. True when committed.
bool Muda_Frete(const FaixasFrete& faixas);

} // namespace pellurix
