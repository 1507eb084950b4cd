#pragma once

#include "services/CicloOS.h"

// The output of a stored service order, used by "&Consultar F8" and after a conclusion: the layout chooser
// of kind "OS", then the graphic print (or its e-mail) or the text print by the chosen layout.
namespace pellurix {

struct TIDDocVenda;

// False when nothing was output or the text print's printer set-up was cancelled (the screen then keeps
// the order shown).
bool Saida_OS_Gravada(const TIDDocVenda& documento);

// "&Consultar F8": the right "OS_CONS", any order, its output. True when the screen should start a new
// order afterwards (an order was chosen and no printer set-up was cancelled).
bool Consultar_OS(const EscolheOS& escolhe);

} // namespace pellurix
