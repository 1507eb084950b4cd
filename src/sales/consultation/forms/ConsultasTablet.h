#pragma once

namespace pellurix {

// Registers the tablet look-ups of salespeople and delivery people (TF_Cons_Vendedor_Tablet,
// TF_Cons_Entregador_Tablet) and the tablet order consultation under the names the shared openers use.
// Called once at start-up.
void registrarConsultasTablet();

} // namespace pellurix
