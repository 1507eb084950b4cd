#pragma once

#include <QString>

namespace pellurix {

struct LinhaConsultaVenda;

// Registers the NFC-e screens at start: the manager (opened by its form name), the voiding screen, the
// cancellation receipt, the NF-e file dialog of the cancellation, and the order consultation's fiscal
// actions (cancel, void, consult by key).
void Registra_Telas_NFCe();

// The row's document counts as an NF-e of the logged branch ("NF" + the branch in two digits in its link);
// any other linked document is an NFC-e.
bool E_NFe_Da_Filial_Logada(const LinhaConsultaVenda& linha);

} // namespace pellurix
