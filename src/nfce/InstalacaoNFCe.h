#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Puts the NFC-e emission into the seams the rest of the program calls: the order conclusion's output
// (emitirNFCe, reimprimirNFCe), the print dispatch's NFC-e services and the order consultation's NFC-e
// pieces (the emission, the pending contingency note of an order, the issuing-branch chooser).
namespace pellurix {

void Instala_Emissao_NFCe();

// The emission of an order's NFC-e as the hosts run it: a pending contingency note of the order is sent again
// instead (when the contingency is installed); then the authorised XML is made sure of. Progress lines go to
// `andamento`. True when the order's note was issued (authorised, or stored in offline contingency); false when
// none was (the user was told why).
bool Emite_NFCe_Pedido(int chavePedido, int filial, int chaveContingenciaPendente, QStringList& andamento);

} // namespace pellurix
