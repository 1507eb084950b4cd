#pragma once

namespace pellurix {

// Registers the look-ups of the people, fiscal and finance registries (salespeople, professionals,
// delivery people, branches, CFOPs, suppliers, clients, employees, cash accounts) under the names the
// shared look-up routines open. Called once at start-up.
void registrarConsultasPessoas();

} // namespace pellurix
