#include "shared/impressao/ImpressaoCorrente.h"

namespace pellurix {

ImpressaoCorrente& impressaoCorrente()
{
    static ImpressaoCorrente corrente;
    return corrente;
}

void reiniciarImpressaoCorrente()
{
    impressaoCorrente() = ImpressaoCorrente {};
}

} // namespace pellurix
