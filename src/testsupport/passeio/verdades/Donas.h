#pragma once

#include <QString>

// The open issues whose faults break a truth, by their titles: a truth so owned is reported but left out of the
// suite's walks until its issue is mended. One title each, in the issues' order.
namespace pellurix::passeio::donas {

inline const QString kCaixaIII = QStringLiteral("Hardening XXXII: the till III — a closed shift never changes on any "
                                                "road: the NFC-e's cancellation, a sale altered "
                                                "then cancelled, and a shift stamped by the day the unit took");

} // namespace pellurix::passeio::donas
