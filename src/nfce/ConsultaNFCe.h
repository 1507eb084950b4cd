#pragma once

#include <QString>
#include <QStringList>

// The NFC-e of an order at the tax authority: its situation by access key, the database aligned with the
// answer, and a missing authorised XML recreated from the batches sent.
namespace pellurix {

// Consults the key with the CNPJ of the branch; the answer's cStat and xMotivo (inside retConsSitNFe) and
// the whole answer. With `mostrar`, the result box.
void Consulta_Situacao_NFCe(QString& status, QString& motivo, QString& resposta, const QString& chaveAcesso,
    const QString& filial, bool mostrar);

// Consults the NFC-e document of that sales key, recreates its "-nfce.xml" from a sent batch file
// ("<...key...env-sinc-lot...>" under the NFC-e log folder) when it is authorised and the file is missing,
// and writes what the authority said when it is a status of the note: the status and protocol, the settlement of
// the order for 100/150, the note and its order cancelled together for 101/135/151/155 (an order that cannot follow
// now, its refusal told, leaves both as they were, the note marked as a cancellation sent to be consulted again); an
// unanswered send ("103") unknown there loses its mark. True when the authority knows the note (not 217, not 613, not "Falha") and, for an authorised
// one, its XML was already there. `statusAlterado` tells whether the stored status changed (the order
// consultation reads its list again). An error while a batch file is handled is tried again on that file
// at most three times; then the answer is false and nothing is written.
bool Consulta_NFCe_Pela_Chave(const QString& chaveAcesso, int chaveVenda, QString& resposta,
    const QString& statusSistema, bool mostrar, bool* statusAlterado = nullptr);

// The authorised note's file of that key in the branch's NFC-e folder ("<key>-nfce.xml").
QString Arquivo_XML_NFCe(const QString& chaveAcesso, int filial);

// Rebuilds the authorised note of the key (with its protocol) from the batches sent with it, asking the authority
// about each, and writes it as its "-nfce.xml"; true when written. A batch of another attempt is passed over.
bool Recria_XML_NFCe_Dos_Lotes(const QString& chaveAcesso, int filial);

// The key of the order (VEN_BASIC whose NR_PED_ORC_OS is the NFC-e's ORIGEM_DOC); 0 when none.
int Chave_Pedido_Da_NFCe(int chaveNFCe);

// Statuses the NFC-e routines treat as "the authority holds this note".
bool Status_Autorizada_Ou_Cancelada(const QString& status); // 100, 150, 101, 135, 151, 155

} // namespace pellurix
