#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <functional>

// The item's ICMS code proposed by the CFOP's nature of operation, the CSOSN 101/102 swap offered for a
// taxpaying or non-taxpaying recipient, and the origin-and-CST text of the CST field.
namespace pellurix::nfe {

// What the nature proposed for the editor's code field.
struct SugestaoNatureza {
    bool sugeriu = false;
    bool bloquear = false; // a single proposed code locks the field
};
// Sugere_CST_CSOSN_Pela_Natureza: the CFOP's CST_ICMS_SUGESTAO (configured CRT other than "1") or
// CSOSN_SUGESTAO into the editor ("5,933"/"6,933" propose 900). Several codes: an entry takes the first,
// an exit the typed product's own code for the recipient's place. Nothing from an empty list, a CFOP that is
// not complete, or (for an exit with several codes) no product typed.
SugestaoNatureza Sugere_CST_CSOSN_Pela_Natureza(NotaEntrada& nota);

// Sugere_CSOSN_Pelo_Contribuinte, only for the issuers of NFE_CNPJ_TROCA_CSOSN_101_102 and a recipient
// other than the consumer "1": a taxpayer (state registration typed) is offered 102 -> 101 on the items, a
// non-taxpayer 101 -> 102; a refusal keeps the codes and marks the recipient the other way.
void Sugere_CSOSN_Pelo_Contribuinte(NotaEntrada& nota);

// The CST field's text: three digits (blanks removed) of origin 0..2 and a known situation are kept; any
// other text asks origin and situation through `escolher` (origin digit + two-digit CST, empty when
// cancelled).
QString Origem_Tributacao_CST(const QString& cst, const std::function<QString()>& escolher);

} // namespace pellurix::nfe
