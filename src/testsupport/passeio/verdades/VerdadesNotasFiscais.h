#pragma once

#include "testsupport/passeio/verdades/Verdades.h"

#include <QString>
#include <QStringList>

// What the truths of the sales' fiscal notes share, and the checks they keep in files of their own.
namespace pellurix::passeio::verdades {

// The authority's answers by what they say of a note: authorised (in or out of time), cancelled (by event or by the
// earlier service), voided, denied; and what the program stores for a note whose answer it has not had (none yet, sent
// without an answer, kept for a later send). Lists of SQL literals.
inline const QString kStatusAutorizada = QStringLiteral("'100', '150'");
inline const QString kStatusCancelada = QStringLiteral("'101', '135', '151', '155', 'C'");
inline const QString kStatusInutilizada = QStringLiteral("'102', '206', '256', '563'");
inline const QString kStatusDenegada = QStringLiteral("'110', '205', '301', '302', '303'");
inline const QString kStatusDesconhecida = QStringLiteral("'', '103', '105', '-50'");

// Whether a fiscal note (alias N, its VEN_NF row F) is live: not cancelled, voided or denied, and not abandoned on
// the way unless the authority authorised it. An unknown outcome (no answer, an unreadable one, "already
// processed") is live: the note may exist at the authority.
QString condicaoNotaViva();
// Whether an NF-e (alias N, F) covers goods a coupon or an NFC-e covered: CFOP 5.929 / 6.929, in its nature or its
// items.
QString condicaoNotaDeCupom();
// The fiscal notes made from a sale, read as S (the sale), N (the note) and F (the note's VEN_NF row), P.VENDA and
// P.NOTA their keys: the NF-e, NFC-e and coupons whose origin is the sale's number, and the NF-e that took it over;
// each pair once. A statement's "FROM" part, without a condition.
QString notasEVendas();

// A sale's NF-e that covers its coupon or NFC-e is a note of the sale: one of them at most, none beside an NF-e of
// the goods, no note issued after it, and it bills nothing the sale billed.
QStringList conferirNotasDeCupom();
// Every number the authority voided is held voided by the program, by no live note; every number the program holds
// voided the authority voided.
QStringList conferirInutilizacoes(const ContextoVerdades& c);

} // namespace pellurix::passeio::verdades
