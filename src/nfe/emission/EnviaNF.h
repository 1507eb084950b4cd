#pragma once

#include <QString>
#include <QtGlobal>

// The sending step (TNF160_Env_Envia_NF): the signed and validated NF-e goes to the authority, the answer is
// kept on the NF and the file with its protocol.
namespace pellurix {
struct TDescTransacao;
}

namespace pellurix::nfe {

class HospedeEmissaoNFe;

// "OK" when the NF-e is authorised (100); empty otherwise. An unknown outcome (no status, a lot still in
// process, a transport failure, a duplicity of its own key the authority would not confirm) keeps the signed file
// and the key with status "103", written before the send: the next send of the NF consults that key first and sends
// only when the authority does not know it. No sending mode configured: told, nothing sent. An answer about the
// request (656 ...) stores no status.
QString Envia_NF(HospedeEmissaoNFe& hospede);

// The authorisation of the NF (status and key) with the settlement of the order taken over into it, in the caller's
// unit.
void Grava_Autorizacao_NF(TDescTransacao& unidade, qint64 chaveTabela, const QString& status, const QString& chave);
// The order taken over into the NF settled today, in the caller's unit (nothing when none was).
void Quita_Pedido_Da_NF(TDescTransacao& unidade, qint64 chaveTabela);

// The text after the start marker and the character that closes its tag, up to the end marker.
QString Extrai_Texto_Entre(const QString& texto, const QString& inicio, const QString& fim);

// The NF-e's file in the component's NF-e folder.
QString Arquivo_XML_NFe(const HospedeEmissaoNFe& hospede, const QString& chaveAcesso);

// The waits of the protocol re-consultation: each attempt waits this long first, the attempts end after 10
// or this much time, and the user is asked whether to go on.
inline constexpr int kEsperaReconsultaMs = 2000;
inline constexpr int kLimiteReconsultaMs = 20000;

} // namespace pellurix::nfe
