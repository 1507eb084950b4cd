#pragma once

#include <QStringList>

// What day 0 adds for the month's other roads, as the shop's owner would have it before the first purchase,
// table or slip: the entry nature the supplier notes bring (unless the installation already carries it), the
// plan account the bank's settlements are booked to, the installation's remittance folder and the tables'
// settings. The failures in Portuguese; empty when every road can run.
namespace pellurix::mes {

QStringList prepararEstradasDaLoja();

// The B2B invoices' needs: the sale nature, two client companies, the NF-e folders of the program, and the
// DANFE screen left closed (headless). In the manager's process, after day 0.
QStringList prepararNotasB2B();

// The share of a month's total that falls on day `dia` (0-based) of `dias`: spread evenly, whole units.
int parteDoDia(int total, int dia, int dias);

} // namespace pellurix::mes
