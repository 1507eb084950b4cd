#pragma once

#include <QString>
#include <functional>

namespace pellurix {

// The screens of the fiscal registers (CFOP, natures of operation, tax codes, ICMS rates) as menu targets.
void registrarTelasFiscais(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix
