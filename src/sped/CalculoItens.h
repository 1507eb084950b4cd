#pragma once

#include "shared/core/Decimal.h"
#include "sped/CalculoItem.h"
#include "sped/MovimentoSped.h"

#include <QStringList>

// The amounts of one item as the SPED tables carry them. Each amount is money, rounded to the cent where it is
// computed and kept at four places, so that the items, their analytic sums (C190) and the document (C100) add
// up to the same cents. An item that cannot be computed as it stands (no quantity, no ICMS rate where the CFOP
// needs one, a document without a product total) counts those values as 0 and says so in `problemas`.
namespace pellurix::sped {

// The amount rounded to the cent, at four places.
Decimal centavos(const Decimal& valor);

bool cfopCreditaIcms(const QString& cfop); // 1102, 2102
bool cfopDebitaIcms(const QString& cfop); // 5102, 6102

// A purchase item: B = V - D + F, I on B for the crediting CFOPs, P on B, VL_OPR = ST + V + F + P - D.
CalculoItem calculaItemCompra(const CompraLida& compra, const ItemCompraLido& item);

// Every item of the purchase. The items' discount shares are rounded one by one, so the last item's VL_OPR also
// takes the cents they leave of the document's discount: the purchase's C190 then add up to its VL_DOC.
void calculaItensCompra(CompraLida& compra);

// A sale item of C170 and of the ICMS debits: B = the item's value after its own discount (D = V - B), I on B
// for the debiting CFOPs, P on B. So the debits are the sum of the sales' C190 ICMS.
CalculoItem calculaItemVenda(const ItemVendaLido& item);

// A sale item of C190 and C100: for the debiting CFOPs B = the item's value after its own discount and I on
// it, else 0; P on B; VL_OPR = V + P, or the value after discount + P for the installations that keep the NF's
// net total.
CalculoItem calculaItemVendaAnalitico(const ItemVendaLido& item, bool valorLiquido);

// The installation keeps VALOR_TOTAL_NF and VL_OPR net of discounts: its customer code
// (FTP-CodigoClienteNorvadesk) is in the list CONFIG SPED-CODIGOS_CLIENTE_VALOR_LIQUIDO (codes separated by
// ";" or ","; empty by default).
bool instalacaoMantemValorLiquido();

} // namespace pellurix::sped
