/*
 * Finds the schema folders for the tests, copies the NFS-e ones into an installation and validates
 * documents by running xmllint. The NFS-e folder is located from the NF-e one, so a single search
 * or environment variable serves both.
 */
#include "EsquemasTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace pellurix::dfe::teste {

QString pastaEsquemas()
{
    const QString env = qEnvironmentVariable("PELLURIX_ESQUEMAS");
    if (!env.isEmpty())
        return env;
    // The build folder lies inside the checkout: the first folder above the program holding the copy is it.
    QDir dir(QCoreApplication::applicationDirPath());
    // The program's own folder is tried first, then its parents; cdUp() fails at the root and ends
    // the search.
    do {
        if (dir.exists(QStringLiteral("schemas/nfe/PL_009_V4")))
            return QDir::cleanPath(dir.filePath(QStringLiteral("schemas/nfe")));
    } while (dir.cdUp());
    return {};
}

QString pastaEsquemasNFSe()
{
    const QString nfe = pastaEsquemas();
    if (nfe.isEmpty())
        return {};
    const QString pasta = QDir::cleanPath(QDir(nfe).filePath(QStringLiteral("../nfse")));
    return QDir(pasta).exists() ? pasta : QString();
}

bool instalarEsquemasNFSe(const QString& pastaSchemasInstalacao)
{
    const QString origem = pastaEsquemasNFSe();
    if (origem.isEmpty())
        return false;
    QDirIterator it(origem, QDir::Files, QDirIterator::Subdirectories);
    bool algum = false;
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QString alvo = QDir(pastaSchemasInstalacao).filePath(QDir(origem).relativeFilePath(arquivo));
        QDir().mkpath(QFileInfo(alvo).path());
        // QFile::copy does not overwrite, so files already there are skipped and count as
        // installed. A second call thus succeeds too.
        if (!QFileInfo::exists(alvo) && !QFile::copy(arquivo, alvo))
            return false;
        algum = true;
    }
    return algum;
}

QString validarEsquema(const QString& xml, const QString& esquema)
{
    QTemporaryDir tmp;
    QFile arquivo(tmp.filePath(QStringLiteral("doc.xml")));
    if (!arquivo.open(QIODevice::WriteOnly))
        return QStringLiteral("sem arquivo temporário");
    arquivo.write(xml.toUtf8());
    // Closing flushes the text before the other process reads it.
    arquivo.close();
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"),
        { QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
            QDir(pastaEsquemas()).filePath(esquema), arquivo.fileName() });
    // Also taken when xmllint could not be started.
    if (!xmllint.waitForFinished(60000))
        return QStringLiteral("xmllint não terminou: ") + xmllint.errorString();
    const QString saida = QString::fromUtf8(xmllint.readAllStandardError());
    // The exit code decides, because xmllint writes to standard error even for a valid document.
    return xmllint.exitCode() == 0 ? QString() : saida;
}

} // namespace pellurix::dfe::teste
