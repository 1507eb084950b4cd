#pragma once

#include <QString>

// The open issues whose faults break a truth, by their titles: a truth so owned is reported but left out of the
// suite's walks until its issue is mended. One title each, in the issues' order.
namespace pellurix::passeio::donas {

inline const QString kBalcao = QStringLiteral(
    "Hardening XXXIV: the counter — a payment form changed through every book it touched, a card charged only for a "
    "sale that exists, and a table paid after midnight");

} // namespace pellurix::passeio::donas
