#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The cancellation of an authorised NF-e (event 110111) and its local marking.
namespace pellurix::nfe {

struct EnvioNF;
struct NotaEntrada;

// Cancela_NF of the entry form: receivables check and question, deadline question, the NF-e XML (the one
// found or one chosen; its key must be the NF's own), the justification, the event, the progress lines, the
// marking on 135/155 and the result box. True when the NF was cancelled and marked locally.
bool Cancela_NF(NotaEntrada& nota, EnvioNF& envio, qint64 chaveTabela);

// The local marking of an NF the tax authority cancelled, in one unit of work: VEN_BASIC.CANCELADO 'S',
// VEN_NF.STATUS_NF the status, the stock back (unless an order took it: its number is answered in
// `pedidoEstoque`), the receivables deleted. Done only once: a document already marked cancelled only gets
// its status. Raises on a database failure (nothing written then).
void Marca_NF_Cancelada(qint64 chaveTabela, const QString& status, QString& pedidoEstoque);

// The box telling that the stock of the NF stays with the order that took it.
void Avisa_Estoque_Do_Pedido(const QString& pedido);

// The NF-e whose cancellation event was sent and whose answer the database never stored: each consulted by its key,
// and one the authority holds cancelled marked as Cancela_NF marks it (Marca_NF_Cancelada). Progress lines go to
// `andamento`. How many were marked.
int Conclui_Cancelamentos_Enviados_NFe(QStringList& andamento);

} // namespace pellurix::nfe
