#pragma once

#include "sales/orders/gravacao/PedidoParaGravar.h"

#include <QString>

// Key (VEN_BASIC.CHAVE_TABELA) and number (NR_PED_ORC_OS, "PED01-1234") of a new order or quote. Both are
// drawn from generators advanced before the value is used: GEN_ID is atomic on the server, so two
// workstations never compute the same key or number even when they save at the same moment. A value
// already stored (a generator behind the table) is stepped over. A save rolled back leaves a gap.
namespace pellurix {

// "GEN_VEN_BASIC_PED_FILIAL01".
QString generatorNumeroPedOrc(TipoPedido tipo, int filial);

int GeraProximaChaveTab_NovoPed();
QString GeraProximoNumero_PedOrc(TipoPedido tipo, int filial);

} // namespace pellurix
