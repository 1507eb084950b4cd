#pragma once

#include "testsupport/passeio/Estrada.h"

#include <QStringList>

// The walk's roads, one group per area of the shop; estradasDoPasseio() lists them all.
namespace pellurix::passeio {

QList<Estrada> estradasDeVenda(); // orders: save, alter, cancel
QList<Estrada> estradasDeCaixa(); // register days and shifts, cash movements
QList<Estrada> estradasDeCompras(); // purchases: save, alter, delete, order conversion; stock adjustment, transfer

// What day 0 adds for the roads (users, banks, settings), after the month's installation. The failures in
// Portuguese; empty when every road can run.
QStringList prepararEstradasDoPasseio();
// The suppliers, raw materials, composed products and first purchases and orders of the purchases' roads.
QStringList prepararEstradasDeCompras();

} // namespace pellurix::passeio
