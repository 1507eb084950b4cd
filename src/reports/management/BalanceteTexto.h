#pragma once

#include "reports/management/BalanceteGerencial.h"
#include "shared/impressao/RelatorioTexto.h"

// The synthetic balance on an 80-column, 66-line dot-matrix page: a line per product group, cash revenue,
// bank revenue, cash expense, bank expense and paid payable, then the totals. Services are not in it.
namespace pellurix::relatorios {

inline constexpr int kLinhasPaginaBalancete = 66;

RelatorioTexto Compoe_Balancete_Texto(const BalanceteGerencial& balancete);

} // namespace pellurix::relatorios
