#include "testsupport/passeio/verdades/CaixasConhecidas.h"

#include "testsupport/passeio/verdades/Donas.h"

#include <utility>

namespace pellurix::passeio {

QString donaDaCaixaProibida(const QString& texto)
{
    // A lost conflict between workstations shown raw instead of the unit run again; a refusal by the database
    // (a foreign key, a unique index, an erased row) shown raw instead of in the program's words.
    static const std::pair<const char*, const char*> conhecidas[] = {
        { "deadlock", kDonaCaixa },
        { "update conflicts", kDonaCaixa },
        { "lock conflict", kDonaCaixa },
        { "violation of", kDonaEstadosDocumentos },
        { "attempt to store duplicate value", kDonaEstadosDocumentos },
        { "cannot update erased record", kDonaEstadosDocumentos },
    };
    for (const auto& [trecho, dona] : conhecidas) {
        if (texto.contains(QLatin1String(trecho), Qt::CaseInsensitive))
            return QString::fromUtf8(dona);
    }
    return {};
}

} // namespace pellurix::passeio
