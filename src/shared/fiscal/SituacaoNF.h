#pragma once

#include "shared/data/ValoresSql.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

// The one door through which the fiscal status of an NF-e or NFC-e (VEN_NF.STATUS_NF) is stored. What the tax
// authority answered to a send, a consultation, a cancellation, a correction letter or a voiding, and every local
// settling of a note (a new note without status, one left for a contingency note), reaches the row here; nothing
// else writes the column (a test holds the sources to it).
//
// Every exchange with the authority ends in one of four outcomes. Unknown (no answer, an unreadable or empty one, a
// fault after the request left, or an answer saying the request was already processed) is never stored as a result:
// the note is consulted by its key first, and what the authority holds is what is stored.
namespace pellurix {

struct TDescTransacao;

enum class DesfechoSefaz {
    Feito, // what was asked is done (authorised, cancelled, registered, voided)
    Recusado, // refused before anything was asked (a local check, no connection at all)
    Rejeitado, // the authority answered no, with a status of its own
    Incerto, // it may be done: consult before storing or asking again
};

// The outcome of an event's answer (cancellation, correction letter): 135, 136 and 155 done; 573 ("Duplicidade de
// Evento": this event was registered before) and an empty status unknown; any other status rejected.
DesfechoSefaz Desfecho_Evento(const QString& cStat);
// The outcome of a voiding's answer: 102 done, and so are 206, 256 and 563 (the range, or a number of it, is voided
// there already: what the authority holds); an empty status unknown; any other status rejected.
DesfechoSefaz Desfecho_Inutilizacao(const QString& cStat);

// Other VEN_NF columns written together with the status (the protocol, the sending state, a note).
using ColunasNF = QList<std::pair<QString, QVariant>>;

// Writes `status` (a null value writes NULL) and the columns given on the VEN_NF rows `onde` picks ("WHERE ..." with
// its values), in the caller's unit of work. The column names come from code only. A note stored as authorised
// ("100") keeps its highest unit value for the alert thresholds (Registra_Valor_Autorizado).
void Grava_Status_NF(
    TDescTransacao& transacao, const QVariant& status, const Condicao& onde, const ColunasNF& outras = {});
// The same for one note.
void Grava_Status_NF(TDescTransacao& transacao, qint64 chaveTabela, const QVariant& status, const ColunasNF& outras = {});

} // namespace pellurix
