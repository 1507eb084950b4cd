/*
 * Gives the type prefix used in document numbers and generator names.
 */
#include "sales/orders/gravacao/PedidoParaGravar.h"

namespace pellurix {

QString siglaTipo(TipoPedido tipo)
{
    // Any value but Pedido yields ORC.
    return tipo == TipoPedido::Pedido ? QStringLiteral("PED") : QStringLiteral("ORC");
}

} // namespace pellurix
