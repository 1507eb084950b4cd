#pragma once

#include "shared/core/Decimal.h"

#include <QList>

// How the NF's own amounts (freight, insurance, other expenses, the substitution tax) are shared among its
// items, and each item's IPI. The closing page totals with these routines and the NF-e carries the same
// values per item, so the note's totals, its items and what the customer pays agree to the cent.
namespace pellurix::nfe {

// Equal shares of the amount over the items, in cents (half up); the last takes what is left so the shares
// add up to the amount exactly (1,00 over 3: 0,33 + 0,33 + 0,34).
QList<Decimal> Rateio_Igual_NF(const Decimal& total, int itens);
// Shares in proportion to the weights (the items' values), in cents; the last item of non-zero weight takes
// what is left. All zero when no weight is above 0.
QList<Decimal> Rateio_Proporcional_NF(const Decimal& total, const QList<Decimal>& pesos);
// The IPI of one item: the rate over its base (its value with its shares of freight, insurance and other
// expenses), rounded half up to the cent, or cut to the cent when NFE_ARRED_TRUNC_IPI is "T".
Decimal IPI_Item_NF(const Decimal& aliquota, const Decimal& base, bool truncar);

} // namespace pellurix::nfe
