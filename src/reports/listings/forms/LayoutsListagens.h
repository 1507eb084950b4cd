#pragma once

// The built-in layouts of the registry listings, the client listing and the audit-trail report, registered in
// the report catalogue under their names.
namespace pellurix::relatorios {

void registrarLayoutsListagens();

} // namespace pellurix::relatorios
