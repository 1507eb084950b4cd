#pragma once

// Registers the built-in layouts of the financial reports in the catalogue.
namespace pellurix::relatorios {

void registrarLayoutsFinanceiros();

} // namespace pellurix::relatorios
