#pragma once

#include "nfe/entry/NotaEntrada.h"

// The recipient's mandatory data checked before the items page: the CPF/CNPJ, the address with an 8-digit
// CEP, the name and a registered client code. The complete recipient validation (city against UF,
// referenced document, IE, country, CRT, presence) is installed over this one when its core is built.
namespace pellurix::nfe {

// True when the items page may be shown; false after the box of the first missing or wrong datum. The CPF
// or CNPJ is left punctuated, a blank or non-numeric address number becomes "0", a blank carrier "1".
bool Confere_Destinatario_NF(NotaEntrada& nota);

} // namespace pellurix::nfe
