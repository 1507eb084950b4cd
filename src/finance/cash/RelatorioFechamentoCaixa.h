#pragma once

#include "shared/core/Decimal.h"

#include <QDate>

// The 80-column cash closing report of one working date and branch: what came into the cash and what went
// out, section by section, with the day's shortage or surplus.
namespace pellurix {

class RelatorioTexto;

namespace caixa {

// Runs the report's statements for the date and branch (0: the logged one) and answers entries minus exits.
// With a report every line goes to it (it must be open; pages of 66 lines, 80 columns); without one nothing
// is printed and the closing blocks are left out.
Decimal EmitirRelatorioCaixa(RelatorioTexto* relatorio, const QDate& data, int filial);

// The report as a print job of its own: 80 x 66, 10 cpi, 6 lpi, opened here and closed on every way out.
Decimal Imprime_Fechamento_Caixa(RelatorioTexto& relatorio, const QDate& data, int filial);

} // namespace caixa
} // namespace pellurix
