/*
 * Hands out the session's single print record by reference and resets it to default values.
 */
#include "shared/impressao/ImpressaoCorrente.h"

#include "shared/core/Sessao.h"

namespace pellurix {

ImpressaoCorrente& impressaoCorrente()
{
    return estadoDaSessao<ImpressaoCorrente>();
}

void reiniciarImpressaoCorrente()
{
    impressaoCorrente() = ImpressaoCorrente {};
}

} // namespace pellurix
