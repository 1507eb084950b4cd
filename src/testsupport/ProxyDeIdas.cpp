/*
 * Relays TCP connections on loopback to a server port and counts how often a client speaks after
 * the server did, each time being one wait for an answer. The constructor opens the listening
 * socket and starts one thread, whose poll loop accepts clients, pairs each with a server
 * connection of its own and passes bytes both ways until either end closes. The counters are
 * atomic because the test reads them while the thread writes; the pairs belong to the thread
 * alone.
 */
#include "testsupport/ProxyDeIdas.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace pellurix::teste {

namespace {
sockaddr_in enderecoLocal(int porta)
{
    sockaddr_in e {};
    e.sin_family = AF_INET;
    e.sin_port = htons(uint16_t(porta));
    e.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return e;
}

// Turns off Nagle's algorithm, which could hold small packets back and add waits of the relay's
// own. Returns the socket so the call can wrap an argument.
int semAtraso(int s)
{
    const int um = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
    return s;
}

// Both ends of one client's connection, and who spoke last.
struct Par {
    int cliente = -1;
    int servidor = -1;
    // Starts true so that the client's first bytes count. With client, client, server, client, the
    // trips are 2: the first and the last.
    bool servidorFalouPorUltimo = true;
};

// The bytes relayed, 0 when either end closed.
ssize_t repassar(int de, int para)
{
    char buffer[65536];
    const ssize_t n = ::recv(de, buffer, sizeof buffer, 0);
    if (n <= 0)
        return 0;
    // send() may take fewer bytes than it is given, so the rest is sent again from where it
    // stopped. MSG_NOSIGNAL turns a closed peer into an error here instead of a SIGPIPE, which
    // would end the test process.
    for (ssize_t feito = 0; feito < n;) {
        const ssize_t m = ::send(para, buffer + feito, size_t(n - feito), MSG_NOSIGNAL);
        if (m <= 0)
            return 0;
        feito += m;
    }
    return n;
}
} // namespace

ProxyDeIdas::ProxyDeIdas(int portaDoServidor)
    : m_portaDoServidor(portaDoServidor)
{
    if (::pipe(m_parar) != 0)
        return;
    m_escuta = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 has the system pick one, and getsockname() then writes the real port over it. On any
    // failure m_porta stays 0 and no thread starts.
    sockaddr_in e = enderecoLocal(0);
    socklen_t tamanho = sizeof e;
    if (m_escuta < 0 || ::bind(m_escuta, reinterpret_cast<sockaddr*>(&e), sizeof e) != 0 || ::listen(m_escuta, 8) != 0
        || ::getsockname(m_escuta, reinterpret_cast<sockaddr*>(&e), &tamanho) != 0)
        return;
    m_porta = ntohs(e.sin_port);
    m_fio = std::thread([this] { rodar(); });
}

ProxyDeIdas::~ProxyDeIdas()
{
    // The loop polls without a timeout, so only the byte in the pipe wakes an idle thread. The
    // descriptors are closed after the join, when the thread no longer uses them.
    if (m_fio.joinable()) {
        const char fim = 0;
        (void)!::write(m_parar[1], &fim, 1);
        m_fio.join();
    }
    for (const int f : { m_escuta, m_parar[0], m_parar[1] }) {
        if (f >= 0)
            ::close(f);
    }
}

void ProxyDeIdas::rodar()
{
    std::vector<Par> pares;
    for (;;) {
        // Built anew each round: the pipe and the listener are entries 0 and 1, and pair i has its
        // client at 2 + 2i and its server at 3 + 2i, so pair 1 is at 4 and 5.
        std::vector<pollfd> fds { { m_parar[0], POLLIN, 0 }, { m_escuta, POLLIN, 0 } };
        for (const Par& p : pares) {
            fds.push_back({ p.cliente, POLLIN, 0 });
            fds.push_back({ p.servidor, POLLIN, 0 });
        }
        if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0)
            continue;
        if (fds[0].revents != 0)
            break;
        std::vector<Par> vivos;
        for (size_t i = 0; i < pares.size(); ++i) {
            Par p = pares[i];
            const pollfd& doCliente = fds[2 + 2 * i];
            const pollfd& doServidor = fds[3 + 2 * i];
            bool vivo = true;
            if (doCliente.revents != 0) {
                // Counted before the bytes go on: the server cannot answer what it has not
                // received, so a client that holds its answer finds the trip already counted.
                if (p.servidorFalouPorUltimo)
                    ++m_idas;
                p.servidorFalouPorUltimo = false;
                const ssize_t bytes = repassar(p.cliente, p.servidor);
                // repassar() gives 0 for errors too, so no negative number reaches this cast.
                m_bytesDosClientes += static_cast<unsigned long long>(bytes);
                vivo = bytes > 0;
            }
            if (vivo && doServidor.revents != 0) {
                p.servidorFalouPorUltimo = true;
                vivo = repassar(p.servidor, p.cliente) > 0;
            }
            if (vivo) {
                vivos.push_back(p);
            } else {
                ::close(p.cliente);
                ::close(p.servidor);
            }
        }
        pares = std::move(vivos);
        // Only after the pairs polled above: a new one has no entry in fds yet.
        if (fds[1].revents & POLLIN) {
            const int cliente = ::accept(m_escuta, nullptr, nullptr);
            const int servidor = ::socket(AF_INET, SOCK_STREAM, 0);
            const sockaddr_in destino = enderecoLocal(m_portaDoServidor);
            if (cliente >= 0 && servidor >= 0
                && ::connect(servidor, reinterpret_cast<const sockaddr*>(&destino), sizeof destino) == 0) {
                pares.push_back({ semAtraso(cliente), semAtraso(servidor), true });
            } else {
                for (const int f : { cliente, servidor }) {
                    if (f >= 0)
                        ::close(f);
                }
            }
        }
    }
    for (const Par& p : pares) {
        ::close(p.cliente);
        ::close(p.servidor);
    }
}

} // namespace pellurix::teste
