#pragma once

#include <QString>
#include <functional>

// Registers the financial report screens under the names the main menu opens, and their layouts.
namespace pellurix::relatorios {

void registrarTelasFinanceiras(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix::relatorios
