/*
 * Walks a folder tree on the local path and gives the matching files back under the folder name
 * the caller used.
 */
#include "shared/fiscal/ListaArquivosPasta.h"

#include "platform/Caminhos.h"

#include <QDir>
#include <QDirIterator>

namespace pellurix {

QStringList Lista_Arquivos_Pasta(const QString& pasta, const QString& parteNome)
{
    QString base = pasta;
    if (!base.endsWith(QLatin1Char('\\')) && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('\\');
    const QString local = plataforma::caminhoLocal(base);
    QStringList lista;
    if (!QDir(local).exists())
        return lista;
    const QDir raiz(local);
    // Hidden files are listed as well.
    QDirIterator i(local, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (i.hasNext()) {
        const QString arquivo = i.next();
        if (!i.fileName().contains(parteNome, Qt::CaseInsensitive))
            continue;
        // Only the part below the folder is taken from the local path, so the given prefix
        // survives: "C:\x" with "sub/a.xml" gives "C:\x\sub\a.xml".
        lista << base + raiz.relativeFilePath(arquivo).replace(QLatin1Char('/'), QLatin1Char('\\'));
    }
    lista.sort();
    return lista;
}

} // namespace pellurix
