/*
 * Hands the layout to PreparaParaNovaNF, with this object as its services.
 */
#include "nfe/entry/QuadroNF.h"
#include "nfe/entry/ServicosEntradaNF.h"

namespace pellurix::nfe {

void ServicosEntradaNF::prepararNovaNF(NotaEntrada& nota)
{
    PreparaParaNovaNF(nota, *this);
}

} // namespace pellurix::nfe
