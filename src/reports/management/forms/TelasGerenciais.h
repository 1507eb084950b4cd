#pragma once

#include <QString>
#include <functional>

namespace pellurix::relatorios {

// The management reports under the names the main menu opens, and their layouts in the catalogue.
void registrarTelasGerenciais(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix::relatorios
