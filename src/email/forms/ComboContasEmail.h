#pragma once

class QComboBox;

namespace pellurix {

// Fills the sender chooser of an e-mail screen: "1 - " and "2 - " always, 3 to 5 when named, the last
// choice of this workstation selected (else the first).
void Carrega_Contas_Email_Combo(QComboBox* combo);

} // namespace pellurix
