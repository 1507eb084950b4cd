#pragma once

#include <QString>
#include <functional>

// Registers the cheque and bank report screens under the names the main menu opens, their layouts, and the
// cheque copy the cash screens open.
namespace pellurix::relatorios {

void registrarTelasBancarias(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix::relatorios
