#pragma once

#include "testsupport/passeio/Estrada.h"

#include <QDate>

// The office's money goes through the register day of its date: a cashier who finds that day not open opens it before
// he settles, receives or books (what the register screen's "Abrir Caixa" does), as the screens tell him to.
namespace pellurix::passeio {

// The steps, in a hundred, whose user opens the register day first when it is not open; the others go on and hear the
// program's refusal (or, for the principal user, its offer to reopen a closed day).
inline constexpr int kPorCentoAbreCaixa = 80;

// Before a booking of `data` on the logged branch: nothing when its register day is open; else, in kPorCentoAbreCaixa
// of the steps, an earlier day of the register still open closed (a drawer short of money made good first) and the day
// opened through the register's own routines (the principal user, whose screens offer to reopen a closed day of the
// date, now and then leaves it to them). The program's refusals are told in its boxes; the road goes on either way.
void abrirCaixaSeFechado(ContextoPasso& c, const QDate& data);

// Conditions on a document's columns, for the targets a road can act on, as the register screens judge the logged
// branch's register (the user's own where registers run per operator):
// - a register day of the date in `data` is open;
QString caixaAbertoNaData(const QString& data);
// - or a day of that date may still be opened (none of a later date exists): the user opens it first;
QString caixaAbrivelNaData(const QString& data);
// - the register day a settlement was booked into (its date, shift, department; a settlement kept without one counts in
//   shift 01 of the LOJA) is open;
QString diaDaBaixaAberto(const QString& data, const QString& turno, const QString& departamento);
// - or, for the principal user, whose screens offer to reopen the last closed shift of a date when none is open, it is
//   that shift of the register's last date.
QString diaDaBaixaReabrivel(const QString& data, const QString& turno);

} // namespace pellurix::passeio
