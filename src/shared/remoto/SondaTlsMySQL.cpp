/*
 * Opens a separate link to the MySQL server and checks its certificate, returning empty text on
 * success or a message for the user. The steps follow the protocol and cannot be reordered:
 * connect, read the greeting in clear, send the short SSL request, then start TLS on the same
 * socket. The CA and the expected host name are set before the handshake, since the verification
 * happens inside it. No login is sent; the link serves the check alone and is freed on every
 * return by the owning pointers.
 */
#include "shared/remoto/SondaTlsMySQL.h"

#include <QHostAddress>
#include <array>
#include <ctime>
#include <memory>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#include <sys/time.h>
#endif

namespace pellurix::remoto {

namespace {

// Capability flags of the protocol (the client's SSL request carries them).
constexpr quint32 ClientLongPassword = 0x00000001;
constexpr quint32 ClientProtocol41 = 0x00000200;
constexpr quint32 ClientSsl = 0x00000800;
constexpr quint32 ClientSecureConnection = 0x00008000;
constexpr quint32 TamanhoMaximoPacote = 16 * 1024 * 1024;
constexpr unsigned char CharsetUtf8mb4 = 45;

// These three deleters let unique_ptr release the OpenSSL objects, so the many early returns below
// need no cleanup of their own.
struct LiberaBio {
    void operator()(BIO* b) const { BIO_free_all(b); }
};
struct LiberaCtx {
    void operator()(SSL_CTX* c) const { SSL_CTX_free(c); }
};
struct LiberaSsl {
    void operator()(SSL* s) const { SSL_free(s); }
};

QString falhaServidor(const QString& motivo)
{
    return QStringLiteral("Não foi possível verificar o certificado do servidor MySQL: ") + motivo;
}

// A stream may deliver a packet in pieces, for example 1 byte and then 3 of a 4-byte header, so it
// reads until the size is complete. A closed link, an error or an expired wait gives n <= 0 and
// ends it with false.
bool leTudo(BIO* bio, unsigned char* destino, int tamanho)
{
    int lido = 0;
    while (lido < tamanho) {
        const int n = BIO_read(bio, destino + lido, tamanho - lido);
        if (n <= 0)
            return false;
        lido += n;
    }
    return true;
}

// The waits of reading and writing end after the limit, so a silent server cannot hold the program.
void limitaEspera(int fd, int tempoLimiteMs)
{
#ifdef _WIN32
    const DWORD t = static_cast<DWORD>(tempoLimiteMs);
    setsockopt(static_cast<SOCKET>(fd), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&t), sizeof t);
    setsockopt(static_cast<SOCKET>(fd), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&t), sizeof t);
#else
    timeval t {};
    t.tv_sec = tempoLimiteMs / 1000;
    // The remainder goes in microseconds: 1500 ms becomes 1 s and 500000 us.
    t.tv_usec = (tempoLimiteMs % 1000) * 1000;
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
#endif
}

// Reads the server's greeting; empty when it offers TLS, otherwise why not.
QString leSaudacao(BIO* bio)
{
    std::array<unsigned char, 4> cabecalho {};
    if (!leTudo(bio, cabecalho.data(), 4))
        return falhaServidor(QStringLiteral("o servidor não respondeu."));
    // The length is three bytes, lowest first: 4A 00 00 is 74. The fourth header byte, the
    // sequence number, is not used.
    const int tamanho = cabecalho[0] | (cabecalho[1] << 8) | (cabecalho[2] << 16);
    // The length comes from the peer, so it is bounded before memory is reserved for it; the
    // minimum of 1 makes reading corpo[0] valid.
    if (tamanho < 1 || tamanho > 4096)
        return falhaServidor(QStringLiteral("resposta inválida do servidor."));
    QByteArray corpo(tamanho, '\0');
    if (!leTudo(bio, reinterpret_cast<unsigned char*>(corpo.data()), tamanho))
        return falhaServidor(QStringLiteral("o servidor não respondeu."));
    // 0xFF marks an error packet, with a two-byte code before the text, hence mid(3). Without the
    // cast, a signed char would hold -1 and never equal 0xFF.
    if (static_cast<unsigned char>(corpo[0]) == 0xFF)
        return falhaServidor(QStringLiteral("o servidor recusou a conexão (") + QString::fromUtf8(corpo.mid(3)) + ')');
    if (corpo[0] != 10)
        return falhaServidor(QStringLiteral("protocolo do servidor desconhecido."));
    // Version (ends in a zero), connection id (4), first part of the scramble (8), filler (1), low flags (2).
    const qsizetype fimVersao = corpo.indexOf('\0', 1);
    // With "8.0.36" the version fills positions 1 to 6 and its zero is at 7, so the flags start at
    // 21 and the body needs at least 23 bytes.
    const qsizetype flags = fimVersao + 1 + 4 + 8 + 1;
    // A missing zero leaves fimVersao at -1 and flags at a meaningless 13, so both are tested
    // before the flags are read.
    if (fimVersao < 0 || flags + 2 > corpo.size())
        return falhaServidor(QStringLiteral("resposta inválida do servidor."));
    const quint32 capacidades
        = static_cast<unsigned char>(corpo[flags]) | (static_cast<unsigned char>(corpo[flags + 1]) << 8);
    if (!(capacidades & ClientSsl))
        return QStringLiteral("O servidor MySQL não oferece conexão criptografada (TLS); a conexão foi recusada.");
    return {};
}

bool enviaPedidoSsl(BIO* bio)
{
    // The array starts zeroed, which supplies the upper length bytes and the reserved bytes at the
    // end.
    std::array<unsigned char, 4 + 32> pacote {};
    pacote[0] = 32; // payload length (3 bytes), then the sequence id
    // The greeting was packet 0 of this exchange, so the reply carries number 1.
    pacote[3] = 1;
    const quint32 capacidades = ClientLongPassword | ClientProtocol41 | ClientSsl | ClientSecureConnection;
    for (int i = 0; i < 4; ++i) {
        // Integers travel lowest byte first: the flags add up to 0x8A01 and go out as 01 8A 00 00.
        pacote[4 + i] = static_cast<unsigned char>(capacidades >> (8 * i));
        pacote[8 + i] = static_cast<unsigned char>(TamanhoMaximoPacote >> (8 * i));
    }
    pacote[12] = CharsetUtf8mb4; // 23 zero bytes follow
    return BIO_write(bio, pacote.data(), static_cast<int>(pacote.size())) == static_cast<int>(pacote.size())
        && BIO_flush(bio) == 1;
}

QString motivoVerificacao(long resultado)
{
    switch (resultado) {
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        return QStringLiteral(
            "O nome do servidor não confere com o certificado do servidor MySQL; a conexão foi recusada.");
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return QStringLiteral("O certificado do servidor MySQL está fora da validade; a conexão foi recusada.");
    // Everything that is neither a name nor a date problem lands here, so OpenSSL's own text is
    // added to tell the causes apart.
    default:
        return QStringLiteral("O certificado do servidor MySQL não é de uma autoridade confiável (%1); a conexão foi "
                              "recusada.")
            .arg(QString::fromUtf8(X509_verify_cert_error_string(resultado)));
    }
}

} // namespace

QString Verifica_Certificado_MySQL(const QString& host, int porta, const QString& arquivoCa, int tempoLimiteMs)
{
    const QHostAddress ip(host);
    const bool ehIp = !ip.isNull();
    // An IPv6 address goes in brackets so the port is not read as part of it.
    const QByteArray destino
        = ((ehIp && ip.protocol() == QAbstractSocket::IPv6Protocol) ? '[' + host.toUtf8() + ']' : host.toUtf8()) + ':'
        + QByteArray::number(porta);
    std::unique_ptr<BIO, LiberaBio> bio(BIO_new_connect(destino.constData()));
    if (!bio)
        return falhaServidor(QStringLiteral("sem memória."));
    // Non-blocking so the wait for an unreachable host ends at the limit; a refusal ends it at once.
    BIO_set_nbio(bio.get(), 1);
    // The clock counts whole seconds, so the limit is rounded up: 5000 ms gives 5 and 1500 ms
    // gives 2.
    const time_t limite = time(nullptr) + (tempoLimiteMs + 999) / 1000;
    while (BIO_do_connect(bio.get()) <= 0) {
        if (!BIO_should_retry(bio.get()) || BIO_wait(bio.get(), limite, 50) <= 0) {
            ERR_clear_error();
            return falhaServidor(QStringLiteral("não foi possível conectar a %1.").arg(QString::fromUtf8(destino)));
        }
    }
    const int fd = static_cast<int>(BIO_get_fd(bio.get(), nullptr));
    // Back to blocking before any reading: leTudo takes "nothing yet" as a failure, and the socket
    // timeouts set next only matter to blocking calls.
    BIO_socket_nbio(fd, 0);
    limitaEspera(fd, tempoLimiteMs);

    if (QString motivo = leSaudacao(bio.get()); !motivo.isEmpty())
        return motivo;
    if (!enviaPedidoSsl(bio.get()))
        return falhaServidor(QStringLiteral("o servidor não aceitou o pedido de TLS."));

    std::unique_ptr<SSL_CTX, LiberaCtx> ctx(SSL_CTX_new(TLS_client_method()));
    if (!ctx)
        return falhaServidor(QStringLiteral("sem memória."));
    SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION);
    // With peer verification on, a certificate that fails the check aborts the handshake instead
    // of merely being noted.
    SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER, nullptr);
    const bool caCarregada = arquivoCa.isEmpty()
        ? SSL_CTX_set_default_verify_paths(ctx.get()) == 1
        : SSL_CTX_load_verify_locations(ctx.get(), arquivoCa.toLocal8Bit().constData(), nullptr) == 1;
    if (!caCarregada) {
        ERR_clear_error();
        return QStringLiteral("Não foi possível ler o certificado da autoridade do servidor MySQL (SslCa: %1).")
            .arg(arquivoCa);
    }
    std::unique_ptr<SSL, LiberaSsl> ssl(SSL_new(ctx.get()));
    if (!ssl)
        return falhaServidor(QStringLiteral("sem memória."));
    X509_VERIFY_PARAM* parametros = SSL_get0_param(ssl.get());
    // Refuses a wildcard that covers only part of a label, such as "db*"; a whole-label "*" is
    // still accepted.
    X509_VERIFY_PARAM_set_hostflags(parametros, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    // An address is compared with the certificate's IP entries and a name with its host names.
    // Only a name is also announced to the server (SNI), which does not admit addresses.
    const bool nomeDefinido = ehIp ? X509_VERIFY_PARAM_set1_ip_asc(parametros, host.toUtf8().constData()) == 1
                                   : SSL_set1_host(ssl.get(), host.toUtf8().constData()) == 1
            && SSL_set_tlsext_host_name(ssl.get(), host.toUtf8().constData()) == 1;
    if (!nomeDefinido) {
        ERR_clear_error();
        return falhaServidor(QStringLiteral("nome de servidor inválido (%1).").arg(host));
    }
    // The socket now belongs to the TLS session; freeing the session frees it.
    SSL_set_bio(ssl.get(), bio.get(), bio.get());
    // Without the release, both the session and the pointer would free the same BIO.
    static_cast<void>(bio.release());
    const int aperto = SSL_connect(ssl.get());
    const long resultado = SSL_get_verify_result(ssl.get());
    // The error queue belongs to the thread; entries left in it could be mistaken for the failure
    // of a later OpenSSL call.
    ERR_clear_error();
    if (aperto != 1) {
        // A verification failure is reported ahead of the general message because it tells the
        // user what is wrong with the certificate.
        if (resultado != X509_V_OK)
            return motivoVerificacao(resultado);
        return falhaServidor(QStringLiteral("a negociação TLS falhou."));
    }
    if (resultado != X509_V_OK)
        return motivoVerificacao(resultado);
    SSL_shutdown(ssl.get());
    return {};
}

} // namespace pellurix::remoto
