#pragma once

#include <QString>
#include <functional>

// Registers the product, purchase and sales-by-NF report screens under the names the main menu opens, and their
// layouts.
namespace pellurix::relatorios {

void registrarTelasProdutos(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix::relatorios
