/*
 * Runs another program, either detached or watched until it ends while the windows stay
 * responsive.
 */
#include "shared/sistema/ExecutaPrograma.h"

#include <QCoreApplication>
#include <QProcess>

namespace pellurix {

int Executa_Programa_Espera(const QString& programa, const QStringList& argumentos, const QString& pasta, bool esperar)
{
    if (!esperar)
        return QProcess::startDetached(programa, argumentos, pasta) ? 0 : -1;
    QProcess processo;
    processo.setProgram(programa);
    processo.setArguments(argumentos);
    if (!pasta.isEmpty())
        processo.setWorkingDirectory(pasta);
    processo.start();
    // Without this test a program that failed to start would skip the loop below and be judged by
    // its exit status.
    if (!processo.waitForStarted())
        return -1;
    while (processo.state() != QProcess::NotRunning) {
        // Events are processed only after a wait of 100 ms runs out.
        if (!processo.waitForFinished(100))
            QCoreApplication::processEvents();
    }
    return processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
}

} // namespace pellurix
