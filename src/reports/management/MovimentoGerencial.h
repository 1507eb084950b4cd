#pragma once

#include "reports/frame/EmissaoRelatorio.h"
#include "reports/frame/LinhasRelatorio.h"

#include <optional>

// The analytic management movement: entry by entry, the cash book of a period (every account), or the cash
// book and the bank movements of one account of the chart of accounts, in date order.
namespace pellurix::relatorios {

// Rows CODIGO, DATA, HISTORICO, VALOR, NOME. Nothing as the account: every cash-book entry, no bank movement.
// Every entry of both sources is listed, even one identical to an entry of the other.
ConsultaRelatorio Consulta_Movimento_Gerencial(const Periodo& periodo, std::optional<qint64> conta);

} // namespace pellurix::relatorios
