#pragma once

#include "registry/people_fiscal_finance/Clientes.h"

// What the client tab of an order carries into the client register opened from it ("Cadastrar Cliente",
// F11): a client typed there but not registered yet is registered with what was already typed.
namespace pellurix {

struct ClientePedido;

// The tab's identification, address and contacts as a new client's record. A tab that names a registered
// client (a code other than the consumer's) carries nothing: that client is already in the register.
RegistroCliente Cliente_Digitado_Para_Cadastro(const ClientePedido& cliente);

} // namespace pellurix
