#pragma once

#include "nfe/entry/NotaEntrada.h"

// Whole-NF combinations of the items' ICMS codes with their rates, exports and the recipient's state
// registration: each walks the items from the first and stops at the first one that breaks its rule,
// naming that item's code; true when the NF may go on.
namespace pellurix::nfe {

// Simples Nacional: an ICMS rate only with CSOSN 900 (any rate while the rates are freed).
bool Valida_CSOSN_com_AliqICMS(const NotaEntrada& nota);
// Simples Nacional exit abroad: CSOSN 300.
bool Valida_CSOSN_com_Venda_Para_EXTERIOR(const NotaEntrada& nota);
// Normal regime: CST 00, 10, 20, 70, 90 or 41 need an ICMS rate (the relieved ICMS); a return NF is exempt.
bool Valida_CST_com_AliqICMS(const NotaEntrada& nota);
// Normal regime, recipient abroad: CST 41.
bool Valida_CST_com_Venda_Para_EXTERIOR(const NotaEntrada& nota);
// Configured CRT "1": the CSOSN against the IE indicator 9 and against a return NF (400 or 900), each asked
// once for the list of offending items, and every other item's code against its CFOP (asked per item).
bool Valida_CSOSN(NotaEntrada& nota);
// Some item carries this CSOSN.
bool Existe_Item_Com_CSOSN(const NotaEntrada& nota, const QString& csosn);

} // namespace pellurix::nfe
