#pragma once

#include "testsupport/passeio/Estrada.h"

#include <QStringList>

// The walk's roads, one group per area of the shop; estradasDoPasseio() lists them all.
namespace pellurix::passeio {

QList<Estrada> estradasDeVenda(); // orders: save, alter, cancel
QList<Estrada> estradasDeCaixa(); // register days and shifts, cash movements
QList<Estrada> estradasDeFinanceiro(); // receivables, payables and the bank's return

// Each group's day 0 (after the month's installation): the failures in Portuguese.
QStringList prepararEstradasDeFinanceiro(); // opening receivables and payables, the Safra slips

// What day 0 adds for the roads (users, banks, settings), after the month's installation. The failures in
// Portuguese; empty when every road can run.
QStringList prepararEstradasDoPasseio();

} // namespace pellurix::passeio
