#pragma once

#include <QString>

// The open issues whose faults break a truth, by their titles: a truth so owned is reported but left out of the
// suite's walks until its issue is mended. One title each, in the issues' order.
namespace pellurix::passeio::donas {

// The pending NFS-e document's roads (deleted, corrected or sent from two workstations) leave the municipality NFS-e
// the program does not hold; a service order whose NFS-e lives is reopened, deleted or cancelled; an NF-e covering a
// coupon is no note of its sale.
inline const QString kNotasII = QStringLiteral(
    "Hardening XXXI: notes II — an NFS-e's state is the municipality's through every road, a service order "
    "with a live NFS-e keeps it, and a coupon's NF-e is a note of its sale");

inline const QString kCaixaIII = QStringLiteral(
    "Hardening XXXII: the till III — a closed shift never changes on any road: the NFC-e's cancellation, a sale "
    "altered then cancelled, and a shift stamped by the day the unit took");

inline const QString kBaixas = QStringLiteral("Hardening XXXIII: settlements III — a settlement decided on the stored "
                                              "row, what was paid together undone together, "
                                              "a credit used whole, and old rows settled as new ones");

inline const QString kBalcao = QStringLiteral(
    "Hardening XXXIV: the counter — a payment form changed through every book it touched, a card charged only for a "
    "sale that exists, and a table paid after midnight");

inline const QString kQuemPodeOQue = QStringLiteral(
    "Hardening XXXVI: who may do what — a discount limit no typed code or instalment count lifts, a first password "
    "that must be changed, and rights checked where the action is");

} // namespace pellurix::passeio::donas
