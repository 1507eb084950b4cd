#pragma once

#include "purchases/EspelhoCompra.h"
#include "shared/impressao/ui/RelatorioBandas.h"

// The purchase mirror laid out as a band report: the company and supplier, the lines, the totals and the
// payables, whose region grows when there are more than five.
namespace pellurix::compras {

// How much taller than its five-row size the payables region gets (mm): (n - 6) x 7 + 4 from six on.
qreal Crescimento_Regiao_Duplicatas(int quantidade);

RelatorioBandas Relatorio_Espelho_Compra(const DadosEspelho& dados);

} // namespace pellurix::compras
