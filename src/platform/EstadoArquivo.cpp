#include "platform/EstadoArquivo.h"

#include <QFile>
#ifdef Q_OS_UNIX
#include <ctime>
#include <sys/stat.h>
#endif

namespace pellurix::plataforma {

#ifdef Q_OS_UNIX
namespace {
// Well above a tick of a local file system's clock, and above the small skew of a share's server.
constexpr qint64 kSegundosDeFolga = 2;
} // namespace

std::optional<EstadoArquivo> estadoArquivo(const QString& local)
{
    struct stat dados {};
    if (::stat(QFile::encodeName(local).constData(), &dados) != 0)
        return std::nullopt;
    return EstadoArquivo { quint64(dados.st_dev), quint64(dados.st_ino), qint64(dados.st_size), S_ISDIR(dados.st_mode),
        qint64(dados.st_mtim.tv_sec), qint64(dados.st_mtim.tv_nsec), qint64(dados.st_ctim.tv_sec),
        qint64(dados.st_ctim.tv_nsec) };
}

bool mudancaAssentada(const EstadoArquivo& estado)
{
    // The machine's real clock, not the program's (which tests move): it is compared with the file system's.
    timespec agora {};
    return clock_gettime(CLOCK_REALTIME, &agora) == 0
        && estado.modificadoSeg + kSegundosDeFolga <= qint64(agora.tv_sec);
}
#else
std::optional<EstadoArquivo> estadoArquivo(const QString&)
{
    return std::nullopt;
}

bool mudancaAssentada(const EstadoArquivo&)
{
    return false;
}
#endif

} // namespace pellurix::plataforma
