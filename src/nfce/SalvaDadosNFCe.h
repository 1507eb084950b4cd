#pragma once

#include "shared/core/Decimal.h"

#include <QString>

namespace pellurix::dfe::nfe {
class TDfxNFe;
}

// Stores the outcome of an NFC-e in its NFC document: access key, status code, protocol, ICMS totals, sending
// state and emission type in VEN_NF; once authorised, the order's link to its NFC-e, its settlement and the NFC-e's
// own identification in VEN_BASIC, all in one unit of work; every value is bound.
namespace pellurix {

struct TDescTransacao;
struct Condicao;

struct StatusRetornoNFCe {
    QString cStat, xMotivo;
};
// cStat and xMotivo of the first protocol ("<infProt" with or without attributes), else of a voiding answer.
StatusRetornoNFCe Le_Status_Retorno(const QString& resposta);
// The text between the first opening and the first closing marker; empty when either is missing or the
// closing one comes first.
QString Extrai_Entre_Marcadores(const QString& texto, const QString& abertura, const QString& fechamento);

// The answer of the tax authority (authorised on) or, for a contingency note, its signed XML (authorised off:
// status "-50"). The note is the component's first. Raises Erro when the VEN_NF row was not written.
bool Salva_Dados_NFCe(dfe::nfe::TDfxNFe& componente, const QString& resposta, int chavePedido, int chaveNFCe,
    bool autorizada, const QString& letra = {});
// The same with the key, number and ICMS amounts given (a note whose XML file is missing); the order is linked
// for "100" and for "-50".
bool Salva_Dados_NFCe_Reenvio(const QString& chaveAcesso, int numero, const Decimal& baseIcms, const Decimal& valorIcms,
    const QString& resposta, int chavePedido, int chaveNFCe, bool autorizada, const QString& letra = {});

// An NFC document whose authorisation was never stored (its key kept, no status or "103", not abandoned) while its
// "-nfce.xml" holds the authority's protocol for that key: the authorisation stored from the file, with the order's
// link and settlement. True when stored; raises when the database refuses it.
bool Conclui_NFCe_Pelo_Arquivo(int chaveNFCe);

// The order's link to its authorised NFC-e (and, with `quitar`, its settlement today) and the NFC document's
// identification, in the caller's unit. An order key of 0 links nothing but the identification. An order cancelled
// meanwhile only names the note: false then (and for no order), true when the note is the order's sale.
bool Vincula_Pedido_NFCe(TDescTransacao& unidade, int chavePedido, int chaveNFCe, int numero, bool quitar);

// The order that names that NFC document (its link reads the document's own link) named anew: by `vinculo`, the
// document's new number, or, empty, by nothing, when the note went without an authorisation (rejected, denied,
// abandoned, discarded) and the order may have another. An order naming another note keeps its link. In the caller's
// unit, before the document's own link changes.
void Acompanha_Vinculo_Pedido_NFCe(TDescTransacao& unidade, int chaveNFCe, const QString& vinculo = {});

// The NFC document left without being sent, "A" (abandoned): its number is voided at the authority (or, when it holds
// a key the authority took, the note cancelled) by the contingency's settling, and the manager lists it to void; an
// unknown outcome's status ("103") goes with it, and its order may have another note. In the caller's unit.
void Marca_NFC_Abandonada(TDescTransacao& unidade, int chaveNFCe);
// The abandoned NFC documents ("A") among those `quais` picks (" WHERE ..." over VEN_NF, with its values) settled: the
// status the authority's word gives them ("102", their number voided; a cancellation's) and "X", a used number no
// longer waiting. One settled meanwhile (no longer "A") is left as it stands. In the caller's unit.
void Acerta_NFC_Abandonadas(TDescTransacao& unidade, const QString& status, const Condicao& quais);

// "NFC" + branch (two digits) + "-" + number, and that + "-" + the NFC document's key.
QString Vinculo_NFCe(int filial, int numero);
QString Identificacao_NFCe(int filial, int numero, int chaveNFCe);

} // namespace pellurix
