#pragma once

#include "shared/core/Decimal.h"

#include <QStringList>

namespace pellurix::sped {

// The amounts of one purchase item as the SPED tables carry them (see CalculoItens.h for how each is made).
struct CalculoItem {
    Decimal qtde;
    Decimal valor; // V: unit value x quantity
    Decimal frete; // F
    Decimal desconto; // D: the item's share of the document's discount
    Decimal base; // B: ICMS base, 0 when the shop does not credit the item's ICMS
    Decimal baseIpi; // V - D + F
    Decimal aliquotaIcms; // the rate of the item, 0 when empty
    Decimal icms; // I
    Decimal ipi; // P
    Decimal operacao; // analytic VL_OPR
    Decimal baseSt;
    Decimal icmsSt;
    Decimal reducaoBase;
    QStringList problemas;
};

} // namespace pellurix::sped
