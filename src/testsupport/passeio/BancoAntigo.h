#pragma once

#include <QString>
#include <QStringList>

// The walk's second day 0: a shop whose database an earlier release began (the structure of version 1, its rows as
// the earlier versions wrote them), brought forward by the program's own upgrade before the month's installation
// and the roads' preparations run on it.
namespace pellurix::passeio {

// The database of version 1 built in `arquivo` (its scripts in `pasta`), its writes waiting for the disk when
// `esperarDisco`. What went wrong, empty when built.
QString criarBancoAntigo(const QString& arquivo, const QString& pasta, bool esperarDisco);

// The rows earlier versions wrote, inserted in one transaction into the database of version 1 open as the main
// connection, before the upgrade they must meet. The failures, in Portuguese; empty when inserted.
QStringList inserirLinhasAntigas();

// The statements of the walk's own old rows: a register day closed before any shift column of a settlement, with a
// cash receipt of a receivable typed by hand that names no shift (it counts in the LOJA day of shift 01 of its date)
// and a cash order sold before a sale kept a version or its stock a ledger; a receivable of that time still open, due
// in the walk's month.
QStringList linhasAntigasDoCaixa();

} // namespace pellurix::passeio
