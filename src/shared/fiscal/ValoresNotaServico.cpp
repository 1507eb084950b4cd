/*
 * Plain sums over the note's values: services 100, deductions 10 and unconditional discount 5 give
 * a base of 85.
 */
#include "shared/fiscal/ValoresNotaServico.h"

namespace pellurix {

Decimal Base_Calculo_Nota_Servico(const ValoresNotaServico& v)
{
    return v.servicos - v.deducoes - v.descontoIncondicionado;
}

Decimal Valor_Liquido_Nota_Servico(const ValoresNotaServico& v)
{
    return v.servicos - v.pis - v.cofins - v.inss - v.ir - v.csll - v.outrasRetencoes - v.issRetido
        - v.descontoIncondicionado - v.descontoCondicionado;
}

} // namespace pellurix
