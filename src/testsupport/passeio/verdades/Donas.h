#pragma once

#include <QString>

// The open issues whose faults break a truth, by their titles: a truth so owned is reported but left out of the
// suite's walks until its issue is mended. One title each, in the issues' order.
namespace pellurix::passeio::donas {

inline const QString kBalcao = QStringLiteral(
    "Hardening XXXIV: the counter — a payment form changed through every book it touched, a card charged only for a "
    "sale that exists, and a table paid after midnight");

inline const QString kRelatorios = QStringLiteral(
    "Hardening XXXIX: reports III — a sale is what the one definition says in every report: open tables, denied and "
    "cancelled notes, commissions, and a balance that adds up what it prints");

} // namespace pellurix::passeio::donas
