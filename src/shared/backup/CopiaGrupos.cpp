/*
 * Copies a fixed table of file groups from the program folder into a backup folder, passing over
 * files that are already up to date there. The background call hands the work to Qt's thread pool,
 * where a lock shared by the whole process lets one copy run at a time. Each file goes through a
 * temporary name before it takes its final place. Failures are written to the log and the walk
 * goes on.
 */
#include "shared/backup/CopiaGrupos.h"

#include "platform/Relogio.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QThreadPool>

namespace pellurix {

namespace {

// Two copies of the same groups never interleave their lines in one log.
QMutex& travaCopias()
{
    static QMutex trava;
    return trava;
}

void registrar(QFile& log, const QString& linha)
{
    log.write((linha + QStringLiteral("\r\n")).toUtf8());
}

// False means either that nothing had to be copied or that the copy failed; the log tells the two
// apart.
bool copiarSeMaisNovo(const QFileInfo& origem, const QString& destino, QFile& log)
{
    const QFileInfo atual(destino);
    // Equal times count as up to date, which works because the copy is given the time of its
    // source below.
    if (atual.exists() && atual.lastModified() >= origem.lastModified())
        return false;
    if (!QDir().mkpath(atual.absolutePath())) {
        registrar(log, QStringLiteral("Não foi possível criar a pasta ") + atual.absolutePath());
        return false;
    }
    // The data is first written under another name, so a copy that breaks off leaves the previous
    // one in place.
    const QString temporario = destino + QStringLiteral(".copiando");
    QFile::remove(temporario);
    QFile copia(origem.absoluteFilePath());
    bool ok = copia.copy(temporario);
    if (ok) {
        QFile novo(temporario);
        // A read-only copy left by an earlier run is replaced like any other.
        QFile::setPermissions(destino, QFile::permissions(destino) | QFileDevice::WriteOwner);
        // QFile::rename does not replace an existing file, so the old copy is removed, but not
        // before the new one is complete.
        QFile::remove(destino);
        // Qt sets a file time on an open file only. ReadWrite keeps the contents, where WriteOnly
        // would empty the file.
        ok = novo.open(QIODevice::ReadWrite)
            && novo.setFileTime(origem.lastModified(), QFileDevice::FileModificationTime);
        // Closed before the rename, which Windows can refuse for an open file.
        novo.close();
        ok = ok && QFile::rename(temporario, destino);
    }
    if (!ok) {
        QFile::remove(temporario);
        registrar(log,
            QStringLiteral("Falha ao copiar ") + origem.absoluteFilePath() + QStringLiteral(": ")
                + copia.errorString());
        return false;
    }
    registrar(log, origem.absoluteFilePath() + QStringLiteral(" -> ") + destino);
    return true;
}

} // namespace

// Masks may overlap: an NFC-e file with "-caneve-ret" in its name fits two of them, but the second
// visit finds it up to date and does not count it again.
const std::vector<GrupoArquivos>& Grupos_Backup_Silencioso()
{
    static const std::vector<GrupoArquivos> grupos = {
        // NF-e
        { "NFe/Log20", "*-nfe*.xml", "XMLs/NFe/Log20", true },
        { "NFe/Log20", "*-caneve-ret*.xml", "XMLs/NFe/Log20", true },
        { "NFe/Log20", "*inuret*.xml", "XMLs/NFe/Log20", true },
        { "NFe/Log20", "*-cce*.xml", "XMLs/NFe/Log20", true },
        // NFC-e
        { "NFCe/Log20", "*-nfce*.xml", "XMLs/NFCe/Log20", true },
        { "NFCe/Log20", "*-caneve*.xml", "XMLs/NFCe/Log20", true },
        { "NFCe/Log20", "*-caneve-ret*.xml", "XMLs/NFCe/Log20", true },
        { "NFCe/Log20", "*inuret*.xml", "XMLs/NFCe/Log20", true },
        // NFS-e
        { "NFSe/Log20", "*-nfse*.xml", "XMLs/NFSe/Log20", true },
        { "NFSe/Log20", "*-rps*.xml", "XMLs/NFSe/Log20", true },
        { "NFSe/Log20", "*-can*.xml", "XMLs/NFSe/Log20", true },
        // suppliers' XML
        { "XmlFornecedor", "*-nfe*.xml", "XMLs/XmlFornecedor", true },
        // INI files
        { "", "*.ini", "INIs", false },
        // certificates
        { "Certificados", "*.*", "Certificados", true },
    };
    return grupos;
}

int Copia_Grupos_Arquivos(const QString& pastaPrograma, const QString& destino, const QString& arquivoLog)
{
    const QMutexLocker trava(&travaCopias());
    QFile log(arquivoLog);
    // Without its log nothing is copied and the answer is 0.
    if (!log.open(QIODevice::Append))
        return 0;
    registrar(log,
        plataforma::agora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(" cópia para ") + destino);
    int copiados = 0;
    for (const GrupoArquivos& g : Grupos_Backup_Silencioso()) {
        const QDir origem(QDir(pastaPrograma).filePath(QString::fromLatin1(g.pastaOrigem)));
        // An installation that lacks one of these folders passes over the group without a failure
        // line.
        if (!origem.exists())
            continue;
        const QString alvo = QDir(destino).filePath(QString::fromLatin1(g.pastaDestino));
        // The INI group starts at the program folder itself and stays out of sub-folders;
        // otherwise it would also walk the backups kept below that folder.
        QDirIterator it(origem.absolutePath(), { QString::fromLatin1(g.mascara) },
            QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
            g.subpastas ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
        while (it.hasNext()) {
            const QFileInfo arquivo(it.next());
            // The path below the source is kept: NFe/Log20/2024/a-nfe.xml goes to
            // XMLs/NFe/Log20/2024/a-nfe.xml under the destination.
            if (copiarSeMaisNovo(
                    arquivo, QDir(alvo).filePath(origem.relativeFilePath(arquivo.absoluteFilePath())), log))
                ++copiados;
        }
    }
    registrar(log, QString::number(copiados) + QStringLiteral(" arquivo(s) copiado(s)"));
    return copiados;
}

void Copia_Grupos_Arquivos_Em_Segundo_Plano(
    const QString& pastaPrograma, const QString& destino, const QString& arquivoLog)
{
    // The strings are captured by value because the caller may have returned before the task
    // starts. The count of copied files is dropped, so the log is the sole result.
    QThreadPool::globalInstance()->start(
        [pastaPrograma, destino, arquivoLog] { Copia_Grupos_Arquivos(pastaPrograma, destino, arquivoLog); });
}

} // namespace pellurix
