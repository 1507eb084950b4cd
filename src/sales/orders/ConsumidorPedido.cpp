/*
 * Compares the code as a number, so text that does not parse is refused.
 */
#include "sales/orders/ConsumidorPedido.h"

namespace pellurix {

bool E_Cliente_Consumidor(const QString& codigoCliente)
{
    bool ok = false;
    return codigoCliente.trimmed().toLongLong(&ok) == CodigoClienteConsumidor && ok;
}

} // namespace pellurix
