#pragma once

namespace pellurix {

// Registers the look-ups of the product registry (TF_Cons_Produtos_PC, TF_Cons_SubGruposDeProd) under the
// names the shared look-up routines open. Called once at start-up.
void registrarConsultasProdutos();

} // namespace pellurix
