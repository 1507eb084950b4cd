#pragma once

// Installs the NF-e emission's windows: the send-or-mirror dialog the save asks, and the save as the NF-e
// entry screen's service.
namespace pellurix {

void registrarTelasEmissaoNF();

} // namespace pellurix
