#pragma once

#include <QString>

namespace pellurix::dfe::nfe {
class TDfxNFe;
}

// The three steps between a filled NFC-e and its answer: signing, validation against the official schemas and
// sending as a batch of one. The sending steps turn every network failure into the texts the emission flow
// treats as connection failures: "Não Conectado" (no connection, or the tax authority's host cannot be
// resolved) and "SOAPACTION " + the transport's text. The NF-e emission sends through them as well.
namespace pellurix {

// Signs the component's notes; the first note's signed XML. A failure is passed on (nothing is returned).
QString Assinar_XML(dfe::nfe::TDfxNFe& componente);
// Validates the notes; on failure deletes the first note's "<key>-nfce.xml" in the component's NF-e folder and
// passes the failure on. True.
bool Validar_XML(dfe::nfe::TDfxNFe& componente);
// A readable text for a schema error naming "{namespace}field" and " com valor "; empty when none can be made.
QString Mensagem_Erro_Schema(const QString& falha);

// The authorisation's raw answer (synchronous) / the return service's answer, empty when only a receipt came
// back (asynchronous).
QString Envia_Lote_Sincrono(dfe::nfe::TDfxNFe& componente);
QString Envia_Lote_Assincrono(dfe::nfe::TDfxNFe& componente);

// The situation of the component's first note at the authority, asked by its key with the component itself (a
// consultation that finds the note authorised turns it into the processed note and keeps its file): the answer
// (retConsSitNFe). A failure of the network is the same connection failure a send raises; no answer at all is
// "CONTINGENCIA".
QString Consulta_Chave_NFCe(dfe::nfe::TDfxNFe& componente);

// True for a failed send whose batch may have reached the authority (a time-out, a connection cut, no answer at
// all): its outcome is unknown until the key is consulted. False when nothing went out: no connection, the host
// not resolved or refusing the connection, the secure channel never made, an HTTP error answer.
bool Envio_Pode_Ter_Chegado(const QString& falha);

// The connection check before a send: true when the machine reports a connection and the tax authority's
// authorisation host resolves. Replaceable by tests.
using VerificaConexaoNFCe = bool (*)(dfe::nfe::TDfxNFe& componente);
void definirVerificaConexaoNFCe(VerificaConexaoNFCe verifica);

} // namespace pellurix
