/*
 * Lists the running processes by walking /proc and matches one against a program name. Each entry
 * is read on its own, so a process that ends midway yields empty texts and is left out if no name
 * was found.
 */
#include "platform/Processos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pellurix::plataforma {

namespace {
QString lerTexto(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(arquivo.readAll());
}

// Windows names its programs "x.exe"; the same program on Linux is usually "x".
QString semExe(const QString& nome)
{
    return nome.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ? nome.chopped(4) : nome;
}
} // namespace

QList<ProcessoEmExecucao> processosEmExecucao()
{
    QList<ProcessoEmExecucao> processos;
#ifdef Q_OS_LINUX
    const QStringList entradas = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entrada : entradas) {
        bool numero = false;
        const qint64 pid = entrada.toLongLong(&numero);
        // Only the folders named by a number are processes; /proc holds others too.
        if (!numero)
            continue;
        const QString pasta = QStringLiteral("/proc/") + entrada;
        ProcessoEmExecucao processo;
        processo.pid = pid;
        // The link names the real file; processes of other users do not let us read it.
        processo.caminho = QFileInfo(pasta + QStringLiteral("/exe")).symLinkTarget();
        // The kernel adds this mark when the file was removed or replaced while running; without
        // it the path still matches.
        processo.caminho.remove(QStringLiteral(" (deleted)"));
        if (processo.caminho.isEmpty()) {
            const QString linha = lerTexto(pasta + QStringLiteral("/cmdline"));
            // Arguments are separated by NUL characters, so the first one ends at the first NUL;
            // with none, left(-1) keeps the whole text.
            processo.caminho = linha.left(linha.indexOf(QChar(0)));
        }
        processo.nomeArquivo = QFileInfo(processo.caminho).fileName();
        // Kernel threads have neither link nor command line, only this short name, which ends in a
        // line break.
        if (processo.nomeArquivo.isEmpty())
            processo.nomeArquivo = lerTexto(pasta + QStringLiteral("/comm")).trimmed();
        if (!processo.nomeArquivo.isEmpty())
            processos << processo;
    }
#endif
    return processos;
}

bool processoCorresponde(const ProcessoEmExecucao& processo, const QString& nomeArquivo)
{
    const QString nome = nomeArquivo.trimmed();
    if (nome.isEmpty())
        return false;
    // The ending is dropped from the requested name only: "Nota.exe" finds "nota", but "nota" does
    // not find "nota.exe".
    for (const QString& candidato : { nome, semExe(nome) }) {
        if (processo.nomeArquivo.compare(candidato, Qt::CaseInsensitive) == 0
            || (!processo.caminho.isEmpty() && processo.caminho.compare(candidato, Qt::CaseInsensitive) == 0))
            return true;
    }
    return false;
}

} // namespace pellurix::plataforma
