#pragma once

#include <QString>

namespace pellurix {

// Registers the NFC-e screens at start: the offline contingency in the emission flow, the manager (opened by its form
// name), the voiding screen, the cancellation receipt, the NF-e file dialog of the cancellation, and the order
// consultation's fiscal actions (cancel, void, consult by key).
void Registra_Telas_NFCe();

} // namespace pellurix
