/*
 * Starts a program detached, through the installed launcher if there is one, else through
 * QProcess. The launcher is one static variable without a lock, and an empty function in it means
 * the real route.
 */
#include "platform/Lancador.h"

#include <QFileInfo>
#include <QProcess>

namespace pellurix::plataforma {

namespace {
using Lancador = std::function<bool(const QString&, const QStringList&, QString*)>;

bool lancarReal(const QString& programa, const QStringList& parametros, QString* erro)
{
    const QFileInfo arquivo(programa);
    // The name is taken as a path, with no search of PATH: a bare name must exist in the current
    // folder.
    if (!arquivo.exists()) {
        if (erro)
            *erro = QStringLiteral("Arquivo não encontrado: ") + programa;
        return false;
    }
    QProcess processo;
    processo.setProgram(arquivo.absoluteFilePath());
    processo.setArguments(parametros);
    // The program starts in its own folder, so relative paths it opens resolve there and not in
    // ours.
    processo.setWorkingDirectory(arquivo.absolutePath());
    if (!processo.startDetached()) {
        if (erro)
            *erro = QStringLiteral("Não foi possível iniciar ") + programa + QStringLiteral(": ")
                + processo.errorString();
        return false;
    }
    return true;
}

Lancador& lancadorAtual()
{
    static Lancador lancador;
    return lancador;
}
} // namespace

bool iniciarPrograma(const QString& programa, const QStringList& parametros, QString* erro)
{
    if (lancadorAtual())
        return lancadorAtual()(programa, parametros, erro);
    return lancarReal(programa, parametros, erro);
}

void definirLancador(Lancador lancador)
{
    lancadorAtual() = std::move(lancador);
}

} // namespace pellurix::plataforma
