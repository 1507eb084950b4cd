/*
 * Walks the process's own descriptor listing and sets close-on-exec on the entries whose link
 * target names a socket.
 */
#include "platform/Descritores.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#endif

namespace pellurix::plataforma {

void socketsNaoHerdados()
{
#ifdef Q_OS_LINUX
    const std::unique_ptr<DIR, int (*)(DIR*)> pasta(opendir("/proc/self/fd"), &closedir);
    if (!pasta)
        return;
    const int propria = dirfd(pasta.get());
    while (const dirent* entrada = readdir(pasta.get())) {
        char* fim = nullptr;
        const long fd = std::strtol(entrada->d_name, &fim, 10);
        // The listing also shows the descriptor opendir holds for this walk, which is passed over.
        if (fim == entrada->d_name || *fim != '\0' || fd == propria)
            continue;
        char alvo[64] = {};
        // readlinkat writes no final zero: the zeroed buffer and the byte held back end the text,
        // and "socket:[4021]" matches on its first seven characters.
        const ssize_t tamanho = readlinkat(propria, entrada->d_name, alvo, sizeof alvo - 1);
        if (tamanho <= 0 || std::strncmp(alvo, "socket:", 7) != 0)
            continue;
        const int marcas = fcntl(int(fd), F_GETFD);
        if (marcas >= 0 && !(marcas & FD_CLOEXEC))
            fcntl(int(fd), F_SETFD, marcas | FD_CLOEXEC);
    }
#endif
}

} // namespace pellurix::plataforma
