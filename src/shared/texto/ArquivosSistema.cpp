/*
 * Gives the size of a file, the Windows system folder, and a deletion of files by mask within one
 * folder. The deletion first checks the folder and mask as text, then the folder on disk, and only
 * then lists and removes; a failed check ends it silently.
 */
#include "shared/texto/ArquivosSistema.h"

#include "platform/Caminhos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace pellurix {

namespace {
// A Windows file mask as a pattern for whole names; "*.*" stands for every name, dotted or not.
QRegularExpression padraoMascara(const QString& mascara)
{
    if (mascara == QLatin1String("*.*"))
        return QRegularExpression(QStringLiteral("^.*$"));
    QString padrao;
    for (const QChar c : mascara) {
        if (c == QLatin1Char('*'))
            padrao += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            padrao += QLatin1Char('.');
        else
            padrao += QRegularExpression::escape(QString(c));
    }
    // Anchoring makes the mask cover the whole name: "Backup_*" takes "backup_1.zip" but not
    // "old_Backup_1.zip".
    return QRegularExpression(QRegularExpression::anchoredPattern(padrao), QRegularExpression::CaseInsensitiveOption);
}

// Separators and the drive colon are refused, so a mask can only speak of names inside the folder.
bool mascaraSegura(const QString& mascara)
{
    return !mascara.isEmpty() && !mascara.contains(QLatin1Char('/')) && !mascara.contains(QLatin1Char('\\'))
        && !mascara.contains(QLatin1Char(':'));
}
} // namespace

qint64 Tamanho_Arquivo(const QString& arquivo)
{
    QFile f(plataforma::caminhoLocal(arquivo));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.size();
}

QString Pasta_Sistema_Windows()
{
#ifdef Q_OS_WIN
    const QString raiz = qEnvironmentVariable("SystemRoot");
    return raiz.isEmpty() ? QString() : raiz + QStringLiteral("\\System32\\");
#else
    return {};
#endif
}

void Apaga_Arquivos_Pasta(const QString& pasta, const QString& mascara)
{
    // An empty name would be the current folder (or the drive's root once a delimiter is added): the
    // deletion must name its folder.
    if (pasta.trimmed().isEmpty() || !mascaraSegura(mascara))
        return;
    QString local = plataforma::caminhoLocal(pasta);
    // Final separators are cut so that the link test below looks at the folder's own name; one
    // character is kept so that "/" stays the root.
    while (local.size() > 1 && (local.endsWith(QLatin1Char('/')) || local.endsWith(QLatin1Char('\\'))))
        local.chop(1);
    // Compares whole path parts, so a folder named "a..b" is accepted.
    if (local.split(QRegularExpression(QStringLiteral("[/\\\\]"))).contains(QStringLiteral("..")))
        return;
    const QFileInfo infoPasta(local);
    if (infoPasta.isSymLink() || !infoPasta.isDir())
        return;
    const QRegularExpression padrao = padraoMascara(mascara);
    // The list is complete before the first removal. A file that cannot be removed is passed over
    // and the rest still go.
    const QFileInfoList arquivos = QDir(local).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& arquivo : arquivos)
        if (padrao.match(arquivo.fileName()).hasMatch())
            QFile::remove(arquivo.filePath());
}

} // namespace pellurix
