#pragma once

#include <QString>

// The open issues whose faults break a truth, by their titles: a truth so owned is reported but left out of the
// suite's walks until its issue is mended.
namespace pellurix::passeio::donas {

inline const QString kEstoque = QStringLiteral(
    "Hardening XXIV: stock by one rule — products whose stock another holds, products made of sub-products, the "
    "inventory of a past day, the average cost");

inline const QString kBalcao = QStringLiteral(
    "Hardening XXXIV: the counter — a payment form changed through every book it touched, a card charged only for a "
    "sale that exists, and a table paid after midnight");

inline const QString kNotasII = QStringLiteral(
    "Hardening XXXI: notes II — an NFS-e's state is the municipality's through every road, a service order with a live "
    "NFS-e keeps it, and a coupon's NF-e is a note of its sale");

inline const QString kCaixaIII = QStringLiteral(
    "Hardening XXXII: the till III — a closed shift never changes on any road: the NFC-e's cancellation, a sale altered "
    "then cancelled, and a shift stamped by the day the unit took");

} // namespace pellurix::passeio::donas
