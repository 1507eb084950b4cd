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

QString donaDoPedidoRecusado(const QString& texto)
{
    // A note of a sale with a return: its payment lines still add up to the sale before the return.
    if (texto.contains(QLatin1String(": 866 ")))
        return donas::kRelatorios;
    return {};
}

} // namespace pellurix::passeio
