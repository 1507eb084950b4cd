#pragma once

#include <QString>
#include <QStringList>

namespace pellurix {

// Starts a program with its arguments as a vector (never through a shell: no argument is ever read as a
// command). Waiting, the window messages are processed every 100 ms until the program ends, and the answer
// is its exit code (-1 when it crashed). Not waiting: 0. -1 when it could not be started.
int Executa_Programa_Espera(const QString& programa, const QStringList& argumentos, const QString& pasta, bool esperar);

} // namespace pellurix
