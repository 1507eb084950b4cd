#pragma once

#include "shared/forms/TF_ConsultaCadastro.h"

namespace pellurix {

// Registers the look-ups of the product registry (products, groups, sub-groups, price and commission groups,
// units, services, NCM) under the
// names the shared look-up routines open. Called once at start-up.
void registrarConsultasProdutos();

// The commission-group look-up: groups in commission order, the rate shown with two places, a whole number
// typed going to that code and any other text to the first description beginning with it.
DefinicaoConsultaCadastro Consulta_GrDeComissao();

} // namespace pellurix
