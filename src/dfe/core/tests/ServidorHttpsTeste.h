#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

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
};

// An HTTPS peer on 127.0.0.1 in this process: it requires (unless told otherwise) a client certificate
// issued by the given CA, records every request and answers from a queue (200 "<ok/>" when the queue is
// empty). It listens on `porta`, or on a free port when that is 0; porta() says which.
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
    void recusarConexoes(bool recusar) { m_recusar = recusar; }
    // Ends the delays of the answers being served.
    void interromperAtrasos() { m_interromper = true; }
    QList<PedidoRecebido> pedidos() const;

private:
    void atender();

    void* m_ctx = nullptr;
    int m_socket = -1;
    int m_porta = 0;
    std::atomic<bool> m_parar { false };
    std::atomic<bool> m_recusar { false };
    std::atomic<bool> m_interromper { false };
    Tratador m_tratador;
    mutable std::mutex m_trava;
    std::deque<RespostaTeste> m_respostas;
    QList<PedidoRecebido> m_pedidos;
    std::thread m_thread;
};

// A port of 127.0.0.1 where nothing listens.
int portaFechada();

} // namespace pellurix::dfe::teste
