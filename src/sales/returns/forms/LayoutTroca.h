#pragma once

#include "sales/returns/ConsultaTroca.h"
#include "shared/impressao/ui/RelatorioBandas.h"

namespace pellurix::trocas {

// "Pedido_Devolucao": the receipt of a return laid out in code (A4 portrait): company lines and logo, the return,
// sale and client, the returned goods, the totals and the goods taken in exchange.
RelatorioBandas Pedido_Devolucao(const DadosComprovanteTroca& dados);

// The receipt in the report catalogue under that name; once per run.
inline constexpr QLatin1String kLayoutDevolucao("Pedido_Devolucao");
void Registra_Layout_Devolucao();

} // namespace pellurix::trocas
