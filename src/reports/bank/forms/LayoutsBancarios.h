#pragma once

// The built-in layouts of the cheque and bank reports, registered in the catalogue under their names.
namespace pellurix::relatorios {

void registrarLayoutsBancarios();

} // namespace pellurix::relatorios
