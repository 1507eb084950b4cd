#pragma once

namespace pellurix {

// Registers the look-ups of the product registry (products, groups, sub-groups, price and commission groups,
// units, services, NCM) under the
// names the shared look-up routines open. Called once at start-up.
void registrarConsultasProdutos();

} // namespace pellurix
