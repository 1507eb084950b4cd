#include "testsupport/passeio/verdades/CaixasConhecidas.h"

namespace pellurix::passeio {

QString donaDaCaixaProibida(const QString& /*texto*/)
{
    // No open issue owns a database text shown to a user now (a lost conflict runs its unit again): each one is the
    // walk's failure.
    return {};
}

QString donaDoPedidoRecusado(const QString& /*texto*/)
{
    // No open issue owns a refusal of the fiscal doubles now: each one is the walk's failure.
    return {};
}

} // namespace pellurix::passeio
