#pragma once

namespace pellurix {

struct ContextoGravacao;

// After a document was committed: the client's last purchase (orders) and, for a registered client whose
// main address is on the document, the address and contact data typed on it (asking first when
// PEDIDO-AGILIZAR_CAD_CLI_COMO_DELIVERY is "N"). Each step in a unit of work of its own; a failure
// leaves the saved document as it is.
void AtualizaCadastroClientes(const ContextoGravacao& contexto);

} // namespace pellurix
