#pragma once

#include "purchases/EspelhoCompra.h"
#include "shared/impressao/ui/RelatorioBandas.h"

// The purchase mirror laid out as a band report: the company and supplier, the lines, the totals and the
// payables, whose region grows when there are more than five.
namespace pellurix::compras {

// How much taller than its five-row size the payables region gets (mm): (n - 6) x 7 + 4 from six on.
qreal Crescimento_Regiao_Duplicatas(int quantidade);

RelatorioBandas Relatorio_Espelho_Compra(const DadosEspelho& dados);

// The mirror's layouts in the report catalogue: "Espelho_De_Compras" for a purchase and "Espelho_Ordem_De_Compras"
// for an order, both on the routine above; once per run.
void Registra_Layouts_Espelho();
// The catalogue's name of the document's layout.
QString Layout_Espelho(const DadosEspelho& dados);

} // namespace pellurix::compras
