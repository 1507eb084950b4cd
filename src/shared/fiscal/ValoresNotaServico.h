#pragma once

#include "shared/core/Decimal.h"

// The two figures an NFS-e derives from its service values, written once for whatever shows a note (the issued
// NFS-e report, the DANFS-e) when its file does not carry them.
namespace pellurix {

struct ValoresNotaServico {
    Decimal servicos;
    Decimal deducoes;
    Decimal descontoIncondicionado;
    Decimal descontoCondicionado;
    Decimal pis, cofins, inss, ir, csll, outrasRetencoes; // withheld federal taxes and other withholdings
    Decimal issRetido; // the ISS withheld by the taker
};

// The ISS base: the services less the deductions and the unconditional discount.
Decimal Base_Calculo_Nota_Servico(const ValoresNotaServico& v);

// The note's net value: the services less the withholdings, the ISS withheld and both discounts.
Decimal Valor_Liquido_Nota_Servico(const ValoresNotaServico& v);

} // namespace pellurix
