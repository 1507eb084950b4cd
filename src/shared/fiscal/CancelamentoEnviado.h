#pragma once

#include <QString>
#include <functional>

// A note's cancellation event on its way: marked before the event leaves, so that a note whose answer never reached
// the database (the workstation or the server stopped after the authority registered the event, or the answer was
// lost and the consultation failed) is consulted by its key and its cancellation recorded without waiting for the
// user to cancel it again.
namespace pellurix {

struct CancelamentoEnviado {
    qint64 chaveTabela = 0;
    QString chaveAcesso;
    int filial = 0;
};

// Written and committed in a unit of its own before the event is sent. Raises on a database failure: nothing is sent
// then.
void Registra_Cancelamento_Enviado(qint64 chaveTabela);

// The cancellation is stored: nothing of it is on its way any more. A failure to write is let go: a mark left behind
// costs one consultation, which then clears it. An event the authority refused keeps its mark until that consultation
// (a refusal such as 580 may hide a note cancelled there).
void Esquece_Cancelamento_Enviado(qint64 chaveTabela);

// Every note of that kind ("NF", "NFC") with a cancellation sent and still stored authorised, each handed to
// `consultar`, which asks the authority by its key and stores what it holds the way the kind's cancellation stores
// it, answering the status there (empty without an answer). Authorised there, or stored cancelled now, the mark goes;
// otherwise (no answer, or cancelled there while what goes with the note could not follow yet) it stays for the next
// time. Answers how many notes are now stored cancelled.
int Conclui_Cancelamentos_Enviados(
    const QString& tipoDoc, const std::function<QString(const CancelamentoEnviado&)>& consultar);

} // namespace pellurix
