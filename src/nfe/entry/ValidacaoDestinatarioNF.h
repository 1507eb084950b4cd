#pragma once

#include "nfe/entry/NotaEntrada.h"

// The checks of the recipient before the items page, and of the items' taxation before the totals.
namespace pellurix::nfe {

// The recipient's texts cleaned, document, city against state, referenced key, IE indicator and
// registration, address, country, client, carrier, weight, CRT and presence; on success the closing is
// recomputed and the items page shown. False at the first refusal (told, the control in paineis.campoFoco).
bool Valida_Cliente(NotaEntrada& nota);
// The taxation of the items before the totals: the natures' codes of an NF taken from an order (every item)
// and, with CRT 1, a base reduction only with CSOSN 900.
bool Valida_Tributacao_Itens(NotaEntrada& nota);
// VerificaCodigoCidade: the recipient's city code filled and known.
bool Verifica_Codigo_Cidade(const NotaEntrada& nota);

} // namespace pellurix::nfe
