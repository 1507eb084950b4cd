#pragma once

#include <QString>
#include <QStringList>

// The database of version 1 (the frozen copy of db/ as it stood when the upgrade steps began), for the tests and the
// bench of the steps.
namespace pellurix::teste {

// Builds it in `arquivo` with isql, as db/build_database.sh builds a new one, its writes not waiting for the disk (a
// scratch database); the scripts go to `pasta`. What went wrong, empty when it was built.
QString Cria_Banco_Versao_1(const QString& arquivo, const QString& pasta);

// Each table the upgrade steps read or rebuild an index of, filled with `linhas` rows (some of them the repeats the
// steps look for: cheques of one number, amount and day; purchases of one access key), on a database of version 1
// open as the main connection. Their names.
QStringList Povoa_Tabelas_Dos_Passos(int linhas);

} // namespace pellurix::teste
