/*
 * A small HTTPS server that runs inside the test program and answers with what the test prepared.
 * One thread accepts connections and serves them in turn, or gives each its own thread when
 * connections are kept. Serving means a TLS handshake, then reading a request, recording it,
 * choosing an answer from the handler or the queue, and writing it. One mutex guards the record,
 * the queue, the handler and the list of idle connections, which the test's thread and the serving
 * threads share.
 */
#include "ServidorHttpsTeste.h"

#include <QFile>
#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pellurix::dfe::teste {

namespace {
// A socket bound to the loopback's `porta` (0: any free one, written back); -1 when it cannot be had.
int abrirSocket(int& porta)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    const int sim = 1;
    // Lets a given port be bound again while old connections to it are still winding down.
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
    sockaddr_in endereco {};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    endereco.sin_port = htons(static_cast<uint16_t>(porta));
    if (bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0) {
        close(s);
        return -1;
    }
    socklen_t tamanho = sizeof endereco;
    // With port 0 the system picks the number, which can be known only after the bind.
    getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
    porta = ntohs(endereco.sin_port);
    return s;
}

const char* textoStatus(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}
} // namespace

// The socket is bound just to obtain a number and never listens, so connecting to that port is
// refused.
int portaFechada()
{
    int porta = 0;
    close(abrirSocket(porta));
    return porta;
}

ServidorHttpsTeste::ServidorHttpsTeste(const QString& certificado, const QString& chave, const QString& caClientes,
    bool exigirCertificadoCliente, int porta)
    : m_porta(porta)
{
    // A client that gave up leaves a closed socket: writing to it must not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate_file(ctx, QFile::encodeName(certificado).constData(), SSL_FILETYPE_PEM);
    SSL_CTX_use_PrivateKey_file(ctx, QFile::encodeName(chave).constData(), SSL_FILETYPE_PEM);
    SSL_CTX_load_verify_locations(ctx, QFile::encodeName(caClientes).constData(), nullptr);
    // With the certificate required, a client without one fails the handshake and its request is
    // never recorded. Otherwise none is asked for, and the holder stays empty.
    SSL_CTX_set_verify(
        ctx, exigirCertificadoCliente ? SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT : SSL_VERIFY_NONE, nullptr);
    m_ctx = ctx;
    m_socket = abrirSocket(m_porta);
    if (m_socket < 0)
        return;
    listen(m_socket, 8);
    // Started last, because the thread uses the context and the listening socket at once. When the
    // bind failed there is no thread, and the destructor allows for that.
    m_thread = std::thread(&ServidorHttpsTeste::atender, this);
}

ServidorHttpsTeste::~ServidorHttpsTeste()
{
    // The order matters: the flag ends the loops, the join waits for every serving thread, and
    // only then can the socket and the TLS context they use be released.
    m_parar = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_socket >= 0)
        close(m_socket);
    SSL_CTX_free(static_cast<SSL_CTX*>(m_ctx));
}

QString ServidorHttpsTeste::url(const QString& caminho) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(m_porta).arg(caminho);
}

// Each queued answer serves one request, in order; with the queue empty a default answer goes out.
// While a handler is set the queue is left untouched.
void ServidorHttpsTeste::responder(const RespostaTeste& resposta)
{
    const std::lock_guard trava(m_trava);
    m_respostas.push_back(resposta);
}

void ServidorHttpsTeste::tratar(Tratador tratador)
{
    const std::lock_guard trava(m_trava);
    m_tratador = std::move(tratador);
}

QList<PedidoRecebido> ServidorHttpsTeste::pedidos() const
{
    const std::lock_guard trava(m_trava);
    return m_pedidos;
}

void ServidorHttpsTeste::recusarConexoes(bool recusar)
{
    // The flag comes before the closing, so a client whose idle connection drops and who connects
    // again already meets the refusal.
    m_recusar = recusar;
    if (recusar)
        fecharConexoesOciosas();
}

void ServidorHttpsTeste::fecharConexoesOciosas()
{
    const std::lock_guard trava(m_trava);
    // Shutdown and not close: the descriptor still belongs to the thread serving it, which wakes
    // from its poll, finds itself off the list and closes it.
    for (const int conexao : m_ociosas)
        shutdown(conexao, SHUT_RDWR);
    m_ociosas.clear();
}

void ServidorHttpsTeste::atender()
{
    while (!m_parar) {
        pollfd espera { m_socket, POLLIN, 0 };
        // The 50 ms limit lets the loop notice m_parar even when nobody connects.
        if (poll(&espera, 1, 50) <= 0)
            continue;
        const int conexao = accept(m_socket, nullptr, nullptr);
        if (conexao < 0)
            continue;
        if (m_recusar) {
            close(conexao);
            continue;
        }
        if (m_manter)
            m_atendentes.emplace_back(&ServidorHttpsTeste::servir, this, conexao);
        else
            servir(conexao);
    }
    // Joined here, so the destructor's single join covers these threads as well.
    for (std::thread& atendente : m_atendentes)
        atendente.join();
}

// False means that the connection is to end without an answer.
bool ServidorHttpsTeste::lerPedido(void* sslVazio, int conexao, PedidoRecebido& pedido)
{
    auto* ssl = static_cast<SSL*>(sslVazio);
    // Bytes already decrypted inside the TLS layer would not show in a poll of the socket, so
    // waiting is skipped when there are some.
    if (m_manter && SSL_pending(ssl) == 0) {
        // Idle between requests: a real server gives up after a few seconds, or when told to drop it.
        {
            const std::lock_guard trava(m_trava);
            // After an answer servir has already listed the connection; before the first request
            // it has not.
            if (std::find(m_ociosas.begin(), m_ociosas.end(), conexao) == m_ociosas.end())
                m_ociosas.push_back(conexao);
        }
        bool chegou = false;
        for (int esperado = 0; !m_parar && esperado < 5000 && !chegou; esperado += 50) {
            pollfd espera { conexao, POLLIN, 0 };
            chegou = poll(&espera, 1, 50) > 0;
        }
        const std::lock_guard trava(m_trava);
        // The list is consulted before `chegou`, because a shutdown also makes the poll report
        // something to read.
        const auto ociosa = std::find(m_ociosas.begin(), m_ociosas.end(), conexao);
        if (ociosa == m_ociosas.end())
            return false; // dropped
        m_ociosas.erase(ociosa);
        if (!chegou)
            return false;
    }
    char bloco[16384];
    qsizetype fimCabecalho = -1;
    qsizetype tamanho = 0;
    while (true) {
        const int lidos = SSL_read(ssl, bloco, sizeof bloco);
        if (lidos <= 0)
            break;
        pedido.bruto.append(bloco, lidos);
        if (fimCabecalho < 0 && (fimCabecalho = pedido.bruto.indexOf("\r\n\r\n")) >= 0) {
            const QByteArray cabecalhos = pedido.bruto.left(fimCabecalho).toLower();
            const qsizetype cl = cabecalhos.indexOf("content-length:");
            // 15 is the length of "content-length:". For "content-length: 12" the text up to the
            // line end is trimmed to 12; without the header the body counts as empty.
            tamanho = cl < 0 ? 0
                             : cabecalhos.mid(cl + 15, cabecalhos.indexOf('\r', cl) - cl - 15).trimmed().toLongLong();
        }
        // The 4 is the blank line's CR LF CR LF: headers ending at 100 with a body of 12 are
        // complete at 116 bytes.
        if (fimCabecalho >= 0 && pedido.bruto.size() >= fimCabecalho + 4 + tamanho)
            break;
    }
    // On a kept connection, nothing read means the client left. Otherwise even an empty request is
    // recorded and answered.
    return !pedido.bruto.isEmpty() || !m_manter;
}

void ServidorHttpsTeste::servir(int conexao)
{
    timeval limite { 5, 0 };
    // A silent client holds the thread for at most five seconds per read.
    setsockopt(conexao, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
    if (m_manter) {
        // An answer goes out in several writes and the connection stays open: without this the last write
        // waits for the client's delayed acknowledgement.
        const int sim = 1;
        setsockopt(conexao, IPPROTO_TCP, TCP_NODELAY, &sim, sizeof sim);
    }
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(m_ctx));
    SSL_set_fd(ssl, conexao);
    if (SSL_accept(ssl) == 1) {
        // Numbered after the handshake, so failed attempts use up no number.
        const int numero = ++m_conexoes;
        QString titular;
        if (X509* cliente = SSL_get1_peer_certificate(ssl)) {
            char nome[256] = {};
            X509_NAME_oneline(X509_get_subject_name(cliente), nome, sizeof nome);
            titular = QString::fromUtf8(nome);
            X509_free(cliente);
        }
        for (bool continua = true; continua;) {
            PedidoRecebido pedido;
            pedido.titular = titular;
            pedido.conexao = numero;
            if (!lerPedido(ssl, conexao, pedido))
                break;
            RespostaTeste resposta;
            Tratador tratador;
            {
                const std::lock_guard trava(m_trava);
                m_pedidos.append(pedido);
                // The handler is copied so that it runs with m_trava free and may itself call
                // pedidos() or responder().
                tratador = m_tratador;
                if (!tratador && !m_respostas.empty()) {
                    resposta = m_respostas.front();
                    m_respostas.pop_front();
                }
            }
            if (tratador) {
                // Handlers were written for one request at a time, as the peer served them before it kept
                // connections: they still get them one at a time.
                const std::lock_guard vez(m_tratando);
                resposta = tratador(pedido);
            }
            // Cleared for each answer, or an earlier interruption would cut this one short. The
            // waits go in 20 ms steps to notice a new one.
            m_interromper = false;
            for (int esperado = 0; esperado < resposta.atrasoMs && !m_parar && !m_interromper; esperado += 20)
                usleep(20000);
            if (resposta.semResposta)
                break;
            const qsizetype fimCabecalho = pedido.bruto.indexOf("\r\n\r\n");
            // Without a length the client knows the end of the body only by the closing, so such a
            // connection cannot be kept.
            continua = m_manter && !resposta.semTamanho && !m_parar
                && !pedido.bruto.left(fimCabecalho).toLower().contains("\r\nconnection: close");
            const QByteArray cabecalho = "HTTP/1.1 " + QByteArray::number(resposta.status) + ' '
                + textoStatus(resposta.status) + "\r\nContent-Type: application/soap+xml; charset=utf-8\r\n"
                + resposta.cabecalhos
                + (resposta.semTamanho ? QByteArray()
                                       : "Content-Length: "
                           + QByteArray::number(resposta.corpo.size() * qint64(resposta.repeticoes)) + "\r\n")
                + (continua ? "\r\n" : "Connection: close\r\n\r\n");
            if (continua) {
                // Idle from the moment the client can have the whole answer: a drop asked after the client
                // got it must find the connection.
                const std::lock_guard trava(m_trava);
                m_ociosas.push_back(conexao);
            }
            bool escrito = SSL_write(ssl, cabecalho.constData(), int(cabecalho.size())) > 0;
            for (int i = 0; escrito && i < resposta.repeticoes && !m_parar && !m_interromper; ++i) {
                // The pause falls between repetitions, not before the first. The length announced
                // covers them all: 1000 bytes five times is 5000.
                if (i > 0)
                    for (int esperado = 0; esperado < resposta.intervaloMs && !m_parar && !m_interromper;
                         esperado += 20)
                        usleep(20000);
                escrito = resposta.corpo.isEmpty()
                    || SSL_write(ssl, resposta.corpo.constData(), int(resposta.corpo.size())) > 0;
            }
            continua = continua && escrito;
            // Tells the client that the end is intended. A failed write or a withheld answer skips
            // it, so the client sees a broken connection.
            if (escrito && !continua)
                SSL_shutdown(ssl);
        }
    }
    {
        // Out of the list before the descriptor can be given to another connection.
        const std::lock_guard trava(m_trava);
        std::erase(m_ociosas, conexao);
    }
    // OpenSSL's error queue belongs to the thread, which may go on to serve another connection.
    ERR_clear_error();
    SSL_free(ssl);
    close(conexao);
}

} // namespace pellurix::dfe::teste
