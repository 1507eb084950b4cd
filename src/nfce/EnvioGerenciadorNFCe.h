#pragma once

// Puts the emission flow and the offline contingency into the NFC-e manager's send and print buttons.
namespace pellurix {

void Instala_Envio_Gerenciador_NFCe();

} // namespace pellurix
