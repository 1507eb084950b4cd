#pragma once

#include <QString>

namespace pellurix {

// Whether a remittance written in the last `dias` days already holds the receivable of that ORDEM. Bradesco
// ("237"): the files "CB*.REM" (".TST" in simulation) of "Remessa\Bradesco\" whose header date is recent
// enough, searched for a transaction (type 1) with the ORDEM in positions 71-81. "001" and "422" answer true
// at once; any other bank false.
bool Titulo_Em_Remessa(const QString& banco, qint64 ordem, int dias);

} // namespace pellurix
