#pragma once

#include "nfe/entry/NotaEntrada.h"

// The items whose code no register knows any more, taken out of the NF before its checks.
namespace pellurix::nfe {

// Removes the rows whose code is neither a product nor a service (a service order's rows stay) and tells
// the user which rows went; the number of rows removed.
int Remove_Itens_Sem_Cadastro(NotaEntrada& nota);

} // namespace pellurix::nfe
