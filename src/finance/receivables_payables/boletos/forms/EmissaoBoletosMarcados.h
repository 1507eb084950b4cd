#pragma once

#include <QList>
#include <QString>

// What the receivables consultation calls to issue own bank slips ("Imp Boleto") for the marked receivables.
namespace pellurix {

// Right DPR_BOLETO_BARR; one slip row per receivable of `ordens` for the bank chosen by the caller (its first
// three characters); a due date before today stops it; then the slip form, modally. False when nothing was
// shown.
bool EmitirBoletasMarcadas(const QList<qint64>& ordens, const QString& banco);

// "Imp Boleto": as above, the bank chosen by the user (the first marked receivable's bearer preselected); no
// choice issues nothing.
bool EmitirBoletasMarcadas(const QList<qint64>& ordens);

} // namespace pellurix
