#include "platform/SinaisEncerramento.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <ibase.h>
#include <unistd.h>
#endif

namespace pellurix::plataforma {

namespace {
#ifdef Q_OS_UNIX
volatile std::sig_atomic_t g_pedido = 0;
int g_tubo[2] = { -1, -1 };

extern "C" void tratarSinal(int sinal)
{
    if (g_pedido) {
        // Asked again while ending: the default action ends the program now.
        std::signal(sinal, SIG_DFL);
        std::raise(sinal);
        return;
    }
    g_pedido = 1;
    const char byte = 1;
    [[maybe_unused]] const auto escrito = ::write(g_tubo[1], &byte, 1);
}

// The Firebird client takes SIGINT and SIGTERM over on its first attachment, once per process: its handler
// drops every connection and leaves the program running, so the next database call aborts it. A first
// attachment that fails at once (no file named) lets it do that now, so that the handler installed after
// it stays in charge for the whole run.
void antecipaTratadorFirebird()
{
    ISC_STATUS_ARRAY status {};
    isc_db_handle banco = 0;
    if (isc_attach_database(status, 0, "", &banco, 0, nullptr) == 0)
        isc_detach_database(status, &banco);
}
#endif
} // namespace

SinaisEncerramento::SinaisEncerramento(std::function<void()> aoPedir)
    : m_aoPedir(std::move(aoPedir))
{
#ifdef Q_OS_UNIX
    g_pedido = 0;
    antecipaTratadorFirebird();
    if (::pipe(g_tubo) != 0)
        return;
    for (int fd : g_tubo) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    m_aviso = std::make_unique<QSocketNotifier>(g_tubo[0], QSocketNotifier::Read);
    connect(m_aviso.get(), &QSocketNotifier::activated, this, &SinaisEncerramento::receber);
    struct sigaction acao { };
    acao.sa_handler = tratarSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &acao, nullptr);
    ::sigaction(SIGINT, &acao, nullptr);
#endif
}

SinaisEncerramento::~SinaisEncerramento()
{
#ifdef Q_OS_UNIX
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    m_aviso.reset();
    for (int& fd : g_tubo) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
#endif
}

bool SinaisEncerramento::pedido() const
{
#ifdef Q_OS_UNIX
    return g_pedido != 0;
#else
    return false;
#endif
}

void SinaisEncerramento::receber()
{
#ifdef Q_OS_UNIX
    char bytes[16];
    while (::read(g_tubo[0], bytes, sizeof bytes) > 0) { }
#endif
    if (m_aoPedir)
        m_aoPedir();
}

} // namespace pellurix::plataforma
