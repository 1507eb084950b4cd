#pragma once

#include <QString>
#include <functional>

namespace pellurix::relatorios {

// The service reports under the names the main menu opens, with their layouts in the catalogue.
void registrarTelasRelatoriosServicos(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix::relatorios
