#pragma once

#include "nfe/entry/NotaEntrada.h"

// The NF-e carries its discount per item with two decimals, while the user types one discount for the
// whole NF: before the save it is spread over the items so that their discounts add up to it exactly,
// and each item's PIS and COFINS follow from its value after the discount.
namespace pellurix::nfe {

class LogGravacaoNFe;

// The items' DESCONTO_I17 (the NF's discount shared by the items' values, Rateio_Proporcional_NF),
// VALOR_TOTAL_COM_DESCONTO, VR_PIS_Q09 and VR_COFINS_S11; the NF's PIS and COFINS totals become the sums of the
// items.
void RateiaDescontosNF(NotaEntrada& nota, LogGravacaoNFe& log);

} // namespace pellurix::nfe
