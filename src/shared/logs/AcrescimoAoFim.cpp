/*
 * Appends bytes to a log file and tells apart a file that could not be opened from a write that
 * failed. On Unix, one process-wide set of open descriptors is searched by path, and a descriptor
 * is reused after its device and inode are checked against the file now at that path. Elsewhere
 * the file is opened and closed in each call.
 */
#include "shared/logs/AcrescimoAoFim.h"

#include <QFile>
#include <mutex>
#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif

namespace pellurix::logs {

#ifdef Q_OS_UNIX
namespace {

QString textoDoErro(int numero)
{
    return QString::fromLocal8Bit(std::strerror(numero));
}

// One write may store just part of the bytes, so the loop goes on from what was stored until
// nothing is left.
bool gravarTudo(int descritor, const QByteArray& bytes, QString& erro)
{
    qsizetype feito = 0;
    while (feito < bytes.size()) {
        const ssize_t gravados = ::write(descritor, bytes.constData() + feito, size_t(bytes.size() - feito));
        // A signal interrupted the call before anything was written; the same bytes are tried
        // again.
        if (gravados < 0 && errno == EINTR)
            continue;
        if (gravados <= 0) {
            // A write that returns 0 sets no errno, so a full disk is reported in its place.
            erro = textoDoErro(gravados < 0 ? errno : ENOSPC);
            return false;
        }
        feito += gravados;
    }
    return true;
}

// The log files kept open, the most recent last. Few logs are written at a time (the day's log and the save's):
// the oldest is closed when a new one would pass the limit.
class ArquivosAbertos {
public:
    ~ArquivosAbertos()
    {
        for (const Aberto& aberto : m_abertos)
            ::close(aberto.descritor);
    }

    Acrescimo acrescentar(const QString& local, const QByteArray& texto, const QByteArray& cabecalho, QString& erro)
    {
        // Held for the whole append: it keeps lines of different threads apart and protects the
        // pointers into m_abertos, which adding or removing an entry can invalidate.
        const std::lock_guard<std::mutex> guarda(m_trava);
        const QByteArray caminho = QFile::encodeName(local);
        struct stat dados {};
        Aberto* aberto = procurar(local);
        if (aberto
            && (::stat(caminho.constData(), &dados) != 0 || dados.st_dev != aberto->dispositivo
                || dados.st_ino != aberto->inode)) {
            fechar(aberto);
            aberto = nullptr;
        }
        if (!aberto) {
            // O_APPEND places each write at the current end of the file, even when another process
            // has added to it.
            const int descritor = ::open(caminho.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
            if (descritor < 0) {
                erro = textoDoErro(errno);
                return Acrescimo::SemArquivo;
            }
            if (::fstat(descritor, &dados) != 0) {
                erro = textoDoErro(errno);
                ::close(descritor);
                return Acrescimo::Falhou;
            }
            aberto = guardar({ local, descritor, dados.st_dev, dados.st_ino });
        }
        // dados comes from the stat of a reused file or the fstat of a new one, so the size is
        // current in both cases.
        const bool vazio = dados.st_size == 0;
        if (gravarTudo(aberto->descritor, vazio ? cabecalho + texto : texto, erro))
            return Acrescimo::Gravado;
        // Dropped so that the next line starts with a fresh open. Part of the bytes may already be
        // in the file.
        fechar(aberto);
        return Acrescimo::Falhou;
    }

private:
    struct Aberto {
        QString local;
        int descritor;
        dev_t dispositivo;
        ino_t inode;
    };
    // Entries stand in order of opening and reuse does not move them, so a ninth file closes the
    // one opened first, even if it was just written.
    static constexpr std::size_t kLimite = 8;

    Aberto* procurar(const QString& local)
    {
        for (Aberto& aberto : m_abertos) {
            if (aberto.local == local)
                return &aberto;
        }
        return nullptr;
    }
    // The argument must point into m_abertos, as its index is worked out from its address; it is
    // invalid afterwards.
    void fechar(const Aberto* aberto)
    {
        ::close(aberto->descritor);
        m_abertos.erase(m_abertos.begin() + (aberto - m_abertos.data()));
    }
    Aberto* guardar(Aberto novo)
    {
        if (m_abertos.size() >= kLimite)
            fechar(&m_abertos.front());
        m_abertos.push_back(std::move(novo));
        return &m_abertos.back();
    }

    std::mutex m_trava;
    std::vector<Aberto> m_abertos;
};

} // namespace

Acrescimo acrescentarAoFim(
    const QString& local, const QByteArray& texto, const QByteArray& cabecalhoSeNovo, QString& erro)
{
    static ArquivosAbertos abertos;
    return abertos.acrescentar(local, texto, cabecalhoSeNovo, erro);
}
#else
// Elsewhere an open file would keep others from removing or renaming it: opened for each line.
Acrescimo acrescentarAoFim(
    const QString& local, const QByteArray& texto, const QByteArray& cabecalhoSeNovo, QString& erro)
{
    QFile arquivo(local);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append)) {
        erro = arquivo.errorString();
        return Acrescimo::SemArquivo;
    }
    // Opening for append puts the position at the end, so 0 means an empty file.
    const QByteArray bytes = arquivo.pos() == 0 ? cabecalhoSeNovo + texto : texto;
    // Without the flush, an error in writing out buffered bytes would go unnoticed here.
    if (arquivo.write(bytes) != bytes.size() || !arquivo.flush()) {
        erro = arquivo.errorString();
        return Acrescimo::Falhou;
    }
    return Acrescimo::Gravado;
}
#endif

} // namespace pellurix::logs
