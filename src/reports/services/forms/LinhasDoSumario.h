#pragma once

#include "shared/impressao/ui/RelatorioBandas.h"

#include <QStringList>

namespace pellurix::relatorios {

// Text lines printed after the layout's own summary (totals, counts), one per line, empty texts left out.
void Acrescenta_Linhas_Sumario(RelatorioBandas& relatorio, const QStringList& textos);

} // namespace pellurix::relatorios
