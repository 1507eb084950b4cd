#pragma once

#include <QString>
#include <functional>

namespace pellurix {

// Hands the registers of payment plans, banks, bank accounts, branches, employees, suppliers and carriers
// to the main menu: `registrar(target, opener)` once per screen; each opens once.
void registrarTelasCadastrosGerais(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix
