#include "testsupport/passeio/verdades/GruposVerdades.h"

namespace pellurix::passeio {

QList<Verdade> verdadesDaNumeracao()
{
    return { { QStringLiteral("numeracao.fiscal"), {},
        [](const ContextoVerdades&) { return teste::mes::conferirNumeracao(); } } };
}

} // namespace pellurix::passeio
