#pragma once

#include <QList>
#include <QString>

// What the receivables consultation and register call to settle: one receivable ("Bx Duplic.", "Bai&xar")
// and the marked ones ("Bx Marcados"), with the rights and refusals of the callers.
namespace pellurix {

// Right DPR_BX (and OS_QUITAR for a service order's receivable), a settled receivable refused, then the
// settlement screen with the value proposed. True when it settled.
bool BaixarDuplicataReceb(qint64 ordem, const QString& valorProposto);
// At least one marked row, the several-clients announcement, right DPR_BX, then the screen. True when it
// settled or merged.
bool BaixarDuplRecebSel(const QList<qint64>& ordens);

} // namespace pellurix
