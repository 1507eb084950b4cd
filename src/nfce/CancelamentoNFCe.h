#pragma once

#include <QString>
#include <QStringList>

namespace pellurix {

// Cancels the NFC-e at the tax authority (the issuing branch's CNPJ, batch 1) and, registered (135, or 155 out of
// time), marks it cancelled together with the order it came from, in one unit, and prints the receipt. The order's
// cancellation is checked before anything is sent (the right, another live note, its register day), and its register
// day is held from before the event leaves until the unit ends. When the marking fails the user is told the authority
// cancelled it (a consultation by key completes it); any other answer or an error is told, note and order left as
// they were. Progress lines go to the memo. Always false, as its callers expect.
bool Cancela_NFCe(const QString& chaveAcesso, const QString& protocolo, const QString& justificativa,
    const QString& arquivoXml, const QString& pastaXml, int chaveVenda, QStringList& memo);

// The NFC-e whose cancellation event was sent and whose answer the database never stored: each consulted by its key,
// and one the authority holds cancelled marked with its order as the consultation by key marks it. Progress lines go
// to the memo. How many were marked.
int Conclui_Cancelamentos_Enviados_NFCe(QStringList& memo);

} // namespace pellurix
