/*
 * Starts a separate program detached from this one, or hands the request to a replacement starter
 * when one is installed.
 */
#include "shell/menu/ProgramasExternos.h"

#include "platform/Caminhos.h"

#include <QFileInfo>
#include <QProcess>

namespace pellurix {

namespace {
// One function object shared by both public functions; empty means the real start.
std::function<bool(const QString&, const QStringList&)>& executor()
{
    static std::function<bool(const QString&, const QStringList&)> atual;
    return atual;
}
} // namespace

bool Executa_Programa(const QString& programa, const QStringList& argumentos)
{
    if (executor())
        return executor()(programa, argumentos);
    const QString local = plataforma::caminhoLocal(programa);
    if (!QFileInfo::exists(local))
        return false;
    // The program runs with its own folder as working directory.
    return QProcess::startDetached(local, argumentos, QFileInfo(local).absolutePath());
}

void definirExecutorProgramas(std::function<bool(const QString&, const QStringList&)> novo)
{
    executor() = std::move(novo);
}

} // namespace pellurix
