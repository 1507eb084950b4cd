#pragma once

#include <QString>

// Whether a receivable already went to the bank in a remittance file of the store's own bank slips.
namespace pellurix {

// Banks "001" and "422" answer true. Bank "237": the files "CB*.REM" ("CB*.TST" when
// Financeiro-SimularTeste_Remessa is "S") of "Remessa\Bradesco\" whose header date is not older than `dias`
// are searched for a detail line ("1") with the order number, 11 digits, at positions 71 to 81. Any other
// bank, and nothing found: false.
bool Titulo_Em_Remessa(const QString& banco, qint64 ordem, int dias);

} // namespace pellurix
