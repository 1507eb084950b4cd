#pragma once

#include "testsupport/passeio/Estrada.h"

#include <QStringList>

// The walk's roads, one group per area of the shop; estradasDoPasseio() lists them all.
namespace pellurix::passeio {

QList<Estrada> estradasDeVenda(); // orders: save, alter, cancel
QList<Estrada> estradasDeCaixa(); // register days and shifts, cash movements

// What day 0 adds for the roads (users, banks, settings), after the month's installation. The failures in
// Portuguese; empty when every road can run.
QStringList prepararEstradasDoPasseio();

} // namespace pellurix::passeio
