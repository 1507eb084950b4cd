#pragma once

#include <QString>

// A blocked client (CLIENTES.DESATIVADO "S", the register's "Bloquear Cadastro") buys nothing, not even
// in cash, unless the user holds the right to sell to blocked clients or another user authorises it with
// his password. However the client reached the document (code, CPF/CNPJ, look-up, a saved order opened
// again), the way to the closing and the conclusion both ask.
namespace pellurix {

struct DocumentoPedido;

// True when the client is blocked (the default client "1" never is).
bool Cliente_Bloqueado(const QString& codigoCliente);

// The document's client may be sold to: not blocked, or blocked and the right PED_CLI_BLOQ granted (the
// message is shown first, then the right is asked with the password prompt). A grant holds for that client
// in this document, so the conclusion does not ask again.
bool Libera_Cliente_Bloqueado(DocumentoPedido& documento);

} // namespace pellurix
