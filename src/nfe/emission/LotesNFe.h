#pragma once

#include <QString>

namespace pellurix::dfe::nfe {
class TDfxNFe;
}

// The lot senders the NF-e sending step uses (TF_NFC080_Enviar_Sincrono): the component's documents as lot 1,
// without printing, answering the authority's text.
namespace pellurix::nfe {

// Raises "Não Conectado" when the workstation is offline; a transport failure is raised again as
// "SOAPACTION " + its text; any other failure answers the service's last text, or is raised when there is none.
QString Envia_Lote_Sincrono(dfe::nfe::TDfxNFe& componente);
// The same asynchronously: the answer of the receipt query (or of the lot when no receipt came).
QString Envia_Lote_Assincrono(dfe::nfe::TDfxNFe& componente);

} // namespace pellurix::nfe
