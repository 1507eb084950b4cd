#pragma once

#include "shared/core/Decimal.h"

#include <QList>

// How the NF's own amounts (freight, insurance, other expenses, the discount, the substitution tax) are shared
// among its items, and each item's IPI and ICMS. The closing page totals with these routines and the NF-e carries
// the same values per item, so the note's totals, its items and what the customer pays agree to the cent.
namespace pellurix::nfe {

// Shares in proportion to the weights (the items' values), in cents, by the largest remainder: each takes its
// share cut to the cent, and the cents left go one each to the items whose cut left the most behind (among
// equal remainders, the later item), so the shares add up to the amount exactly (1,00 over three equal items:
// 0,33 + 0,33 + 0,34). All zero when no weight is above 0.
QList<Decimal> Rateio_Proporcional_NF(const Decimal& total, const QList<Decimal>& pesos);
// The IPI of one item: the rate over its base (its value with its shares of freight, insurance and other
// expenses), rounded half up to the cent, or cut to the cent when NFE_ARRED_TRUNC_IPI is "T".
Decimal IPI_Item_NF(const Decimal& aliquota, const Decimal& base, bool truncar);
// The value of an item's operation, on which its ICMS (and the destination's ICMS of an interstate sale to a
// consumer) is due: the goods less the discount, with its shares of freight, insurance and other expenses, and
// its IPI when the buyer does not resell or industrialise them (a final consumer).
Decimal Operacao_Item_NF(const Decimal& mercadoria, const Decimal& desconto, const Decimal& frete,
    const Decimal& seguro, const Decimal& outras, const Decimal& ipi);
// The ICMS base: the operation less its reduction (a percentage), to the cent.
Decimal Base_ICMS_Item_NF(const Decimal& operacao, const Decimal& reducao);
// The ICMS of one item: the rate over its base, cut to the cent, or rounded half up when NFE_ARRED_TRUNC_ICMS is
// "A".
Decimal ICMS_Item_NF(const Decimal& aliquota, const Decimal& base, bool arredondar);

} // namespace pellurix::nfe
