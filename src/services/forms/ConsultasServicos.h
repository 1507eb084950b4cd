#pragma once

namespace pellurix {

// Registers the look-ups of service-order progress states and service groups (TF_Cons_AndaOS,
// TF_Cons_GruposDeServicos) under the names the shared look-up routines open. Called once at start-up.
void registrarConsultasServicos();

} // namespace pellurix
