#pragma once

namespace pellurix {

// Registers the tablet look-ups of salespeople and delivery people (TF_Cons_Vendedor_Tablet,
// TF_Cons_Entregador_Tablet) under the names the shared look-up routines open. Called once at start-up.
void registrarConsultasTablet();

} // namespace pellurix
