#include "testsupport/passeio/verdades/CaixasConhecidas.h"

#include <QStringList>

namespace pellurix::passeio {

QString donaDaCaixaProibida(const QString& /*texto*/)
{
    // A lost conflict runs its unit again, so a database text shown to a user is the walk's failure: no open issue
    // owns one now.
    return {};
}

QString donaDoPedidoRecusado(const QString& /*texto*/)
{
    // No open issue owns a refusal of the fiscal doubles now: each one is the walk's failure.
    return {};
}

} // namespace pellurix::passeio
