#pragma once

#include <QString>
#include <functional>

// The listing screens as targets of the main menu, and their layouts in the report catalogue.
namespace pellurix::relatorios {

void registrarTelasListagens(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix::relatorios
