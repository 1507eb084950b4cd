#pragma once

namespace pellurix {

struct ContextoGravacao;

struct TDescTransacao;

// The client's last purchase (orders), in the document's own unit of work: one commit for both.
void AtualizaUltimaCompra(const ContextoGravacao& contexto, TDescTransacao& transacao);
// After a document was committed: for a registered client whose main address is on the document, the
// address and contact data typed on it (asking first when PEDIDO-AGILIZAR_CAD_CLI_COMO_DELIVERY is "N"),
// in a unit of work of its own; a failure leaves the saved document as it is.
void AtualizaCadastroClientes(const ContextoGravacao& contexto);

} // namespace pellurix
