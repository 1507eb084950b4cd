#pragma once

#include "finance/receivables_payables/boletos/ImpressaoBoletoDados.h"
#include "shared/impressao/ui/RelatorioBandas.h"

// The graphic bank slip: on each A4 page the payer's receipt and, below the cut line, the compensation part
// with the typed line and the Interleaved 2 of 5 bar code of the 44 digits.
namespace pellurix {

RelatorioBandas Relatorio_Boletos(const QList<DadosImpressaoBoleto>& boletos);

} // namespace pellurix
