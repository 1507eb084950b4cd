#pragma once

#include <QString>

// The open issues whose faults break a truth, by their titles: a truth so owned is reported but left out of the
// suite's walks until its issue is mended.
namespace pellurix::passeio::donas {

inline const QString kEstoque = QStringLiteral(
    "Hardening XXIV: stock by one rule — products whose stock another holds, products made of sub-products, the "
    "inventory of a past day, the average cost");

inline const QString kQuemPodeOQue = QStringLiteral(
    "Hardening XXXVI: who may do what — a discount limit no typed code or instalment count lifts, a first password "
    "that must be changed, and rights checked where the action is");

inline const QString kRelatorios = QStringLiteral(
    "Hardening XXXIX: reports III — a sale is what the one definition says in every report: open tables, denied and "
    "cancelled notes, commissions, and a balance that adds up what it prints");
inline const QString kBalcao = QStringLiteral(
    "Hardening XXXIV: the counter — a payment form changed through every book it touched, a card charged only for a "
    "sale that exists, and a table paid after midnight");

} // namespace pellurix::passeio::donas
