#pragma once

#include "nfe/entry/NotaEntrada.h"

// The NF's complementary information when the recipient page is shown: the old lines about approximate
// taxes dropped, the settings' seven lines moved once into the four 1000-character blocks of the memo's
// setting, and a blank memo filled from the settings.
namespace pellurix::nfe {

void Prepara_Informacoes_Complementares(NotaEntrada& nota);

} // namespace pellurix::nfe
