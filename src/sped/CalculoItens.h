#pragma once

#include "shared/core/Decimal.h"
#include "sped/CalculoItem.h"
#include "sped/MovimentoSped.h"

#include <QStringList>

// The amounts of one purchase item as the SPED tables carry them. Each amount is money, rounded to the cent where
// it is computed and kept at four places, so that the items, their analytic sums (C190) and the document (C100)
// add up to the same cents. An item that cannot be computed as it stands (no quantity, no ICMS rate where the
// shop credits it, a document without a product total) counts those values as 0 and says so in `problemas`.
namespace pellurix::sped {

// The amount rounded to the cent, at four places.
Decimal centavos(const Decimal& valor);

// An entry whose ICMS the shop may credit: any entry CFOP but goods under ST bought for resale (x.403, whose
// tax the supplier already retained), goods for use and consumption (x.407, x.556) and fixed assets (x.406,
// x.551, credited over 48 months, which the file does not keep).
bool cfopCreditaIcms(const QString& cfop);
// A CST whose item carries no ICMS of its own: x30, x40, x41, x50, x60.
bool cstSemIcmsProprio(const QString& cst);

// A purchase item: B = V - D + F and I = B x rate when the shop credits its ICMS (the CFOP allows it, the CST
// carries ICMS of its own and the document carries ICMS at all), else no base, rate or ICMS; P on V - D + F;
// VL_OPR = ST + V + F + P - D.
CalculoItem calculaItemCompra(const CompraLida& compra, const ItemCompraLido& item);

// Every item of the purchase. The items' discount shares are rounded one by one, so the last item's VL_OPR also
// takes the cents they leave of the document's discount: the purchase's C190 then add up to its VL_DOC.
void calculaItensCompra(CompraLida& compra);

} // namespace pellurix::sped
