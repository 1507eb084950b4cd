#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pellurix::dfe::teste {

struct RespostaTeste {
    int status = 200;
    QByteArray corpo = "<ok/>";
    QByteArray cabecalhos {}; // extra header lines, each ending in CRLF
    int atrasoMs = 0;
    bool semResposta = false; // closes the connection without answering
    // The body is `corpo` sent this many times, one piece at a time with this pause between pieces (a
    // slow or endless stream); sending stops when the client goes away.
    int repeticoes = 1;
    int intervaloMs = 0;
    bool semTamanho = false; // no Content-Length: the end of the connection ends the body
};

struct PedidoRecebido {
    QByteArray bruto; // request line, headers and body as they arrived
    QString titular; // subject of the client certificate
    int conexao = 0; // which connection carried it, counted from 1 in the order they were accepted
};

// An HTTPS peer on 127.0.0.1 in this process: it requires (unless told otherwise) a client certificate
// issued by the given CA, records every request and answers from a queue (200 "<ok/>" when the queue is
// empty). It listens on `porta`, or on a free port when that is 0; porta() says which.
// By default it serves one connection at a time and closes each after its answer; told to keep connections,
// it serves each on its own thread and keeps it open between requests as a real server does (until the client
// asks for the close, a few seconds idle, or it is told to drop them).
class ServidorHttpsTeste {
public:
    ServidorHttpsTeste(const QString& certificado, const QString& chave, const QString& caClientes,
        bool exigirCertificadoCliente = true, int porta = 0);
    ~ServidorHttpsTeste();
    ServidorHttpsTeste(const ServidorHttpsTeste&) = delete;
    ServidorHttpsTeste& operator=(const ServidorHttpsTeste&) = delete;

    QString url(const QString& caminho = QStringLiteral("/ws")) const;
    int porta() const { return m_porta; }
    // False when the port asked for could not be taken (another program listens on it).
    bool escutando() const { return m_socket >= 0; }
    void responder(const RespostaTeste& resposta);
    // Answers every request through the handler (on the peer's thread) instead of the queue.
    using Tratador = std::function<RespostaTeste(const PedidoRecebido&)>;
    void tratar(Tratador tratador);
    // Connections are accepted and closed at once, before any handshake.
    // Kept connections are dropped too, as a server that went down drops them.
    void recusarConexoes(bool recusar);
    // HTTP/1.1 persistence: call before the first request.
    void manterConexoes(bool manter) { m_manter = manter; }
    // Closes every kept connection that waits for its next request (a server's keep-alive running out).
    void fecharConexoesOciosas();
    // Connections whose TLS handshake completed.
    int conexoes() const { return m_conexoes; }
    // Ends the delays of the answers being served.
    void interromperAtrasos() { m_interromper = true; }
    QList<PedidoRecebido> pedidos() const;

private:
    void atender();
    void servir(int conexao);
    // The next request of the connection, or false when the client closed it or it was dropped while idle.
    bool lerPedido(void* ssl, int conexao, PedidoRecebido& pedido);

    void* m_ctx = nullptr;
    int m_socket = -1;
    int m_porta = 0;
    std::atomic<bool> m_parar { false };
    std::atomic<bool> m_recusar { false };
    std::atomic<bool> m_interromper { false };
    std::atomic<bool> m_manter { false };
    std::atomic<int> m_conexoes { 0 };
    std::vector<int> m_ociosas; // kept connections waiting for a request (guarded by m_trava)
    std::vector<std::thread> m_atendentes; // one per kept connection (only the accepting thread touches it)
    Tratador m_tratador;
    mutable std::mutex m_trava;
    std::mutex m_tratando;
    std::deque<RespostaTeste> m_respostas;
    QList<PedidoRecebido> m_pedidos;
    std::thread m_thread;
};

// A port of 127.0.0.1 where nothing listens.
int portaFechada();

} // namespace pellurix::dfe::teste
