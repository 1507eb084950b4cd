#include "testsupport/passeio/verdades/CaixasConhecidas.h"

#include "testsupport/passeio/verdades/Donas.h"

#include <utility>

namespace pellurix::passeio {

QString donaDaCaixaProibida(const QString& texto)
{
    // A lost conflict between workstations shown raw instead of the unit run again.
    static const std::pair<const char*, const QString*> conhecidas[] = {
        { "deadlock", &donas::kCaixa },
        { "update conflicts", &donas::kCaixa },
        { "lock conflict", &donas::kCaixa },
    };
    for (const auto& [trecho, dona] : conhecidas) {
        if (texto.contains(QLatin1String(trecho), Qt::CaseInsensitive))
            return *dona;
    }
    return {};
}

QString donaDoPedidoRecusado(const QString& /*texto*/)
{
    // No open issue owns a refusal of the fiscal doubles now: each one is the walk's failure.
    return {};
}

} // namespace pellurix::passeio
