#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Puts the NFC-e emission into the seams the rest of the program calls: the order conclusion's output
// (emitirNFCe, reimprimirNFCe), the print dispatch's NFC-e services and the order consultation's "validate
// NFC-e" action (asking the issuing branch when the consultation shows every branch's orders).
namespace pellurix {

// The issuing-branch chooser: the branch chosen for the order number shown, 0 when the user gave up.
// Installed by the windows; without it the order's own branch issues.
using EscolhaFilialNFCe = std::function<int(const QString& numeroPedido)>;
void definirEscolhaFilialNFCe(EscolhaFilialNFCe escolha);

void Instala_Emissao_NFCe();

// The emission of an order's NFC-e as the hosts run it: a pending contingency note of the order is sent again
// instead (when the contingency is installed); then the authorised XML is made sure of. Progress lines go to
// `andamento`. True when the run completed; false when it stopped or an error was shown.
bool Emite_NFCe_Pedido(int chavePedido, int filial, int chaveContingenciaPendente, QStringList& andamento);

} // namespace pellurix
