/*
 * Sends one finished message over SMTP with libcurl. Envia_Smtp checks host and recipients, sets
 * up a handle and runs the conversation while blocking the caller. During it, libcurl calls back
 * into ler for the message bytes, depurar for the protocol lines and prepararTls for extra
 * certificate authorities, all sharing one Conversa. That object also records the stage reached
 * and the server's last reply, from which the result and its error text are built. The two definir
 * functions change process-wide settings that later sends read.
 */
#include "email/TransporteSmtp.h"

#include "platform/Caminhos.h"

#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <cstring>
#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace pellurix::email {

namespace {
// Entries for libcurl's own name resolution, shared by all sends and empty unless
// definirResolucaoSmtp sets them.
QStringList& resolucaoTeste()
{
    static QStringList entradas;
    return entradas;
}

int& tempoLimiteTeste()
{
    static int ms = 0;
    return ms;
}

// Initialises libcurl through a static in Envia_Smtp, so it happens once, at the first send.
struct Global {
    Global() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// Owns the handle and both lists. libcurl does not copy the lists, so they must outlive the
// conversation.
struct Easy {
    CURL* h = curl_easy_init();
    curl_slist* destinatarios = nullptr;
    curl_slist* resolucao = nullptr;
    ~Easy()
    {
        curl_slist_free_all(destinatarios);
        curl_slist_free_all(resolucao);
        curl_easy_cleanup(h);
    }
};

// What the callbacks share during one conversation.
struct Conversa {
    const QByteArray* mensagem = nullptr;
    qsizetype enviado = 0;
    // Stays at Conexao until AUTH or MAIL goes out, so greeting, EHLO and STARTTLS failures count
    // as connection failures.
    EtapaSmtp etapa = EtapaSmtp::Conexao;
    QStringList ultimaResposta; // lines of the server's last reply
    // Set when a command goes out; the next server line then replaces the stored reply instead of
    // adding to it.
    bool novaResposta = true;
    const StatusSmtp* status = nullptr;
    QByteArray arquivoCAs;
};

// Hands libcurl the next stretch of the message; returning 0 ends the upload. With 100000 bytes
// and a buffer of 65536, the calls give 65536, 34464 and then 0.
size_t ler(char* destino, size_t tamanho, size_t n, void* dados)
{
    auto* c = static_cast<Conversa*>(dados);
    const qsizetype resta = c->mensagem->size() - c->enviado;
    const qsizetype parte = std::min<qsizetype>(resta, qsizetype(tamanho * n));
    std::memcpy(destino, c->mensagem->constData() + c->enviado, size_t(parte));
    c->enviado += parte;
    return size_t(parte);
}

void avisar(const Conversa& c, const QString& linha)
{
    if (c.status && *c.status)
        (*c.status)(linha);
}

// Only the server's lines and the verbs of our commands are kept: the arguments of AUTH and the lines
// that follow it carry the credentials.
int depurar(CURL*, curl_infotype tipo, char* dados, size_t n, void* contexto)
{
    auto* c = static_cast<Conversa*>(contexto);
    if (tipo == CURLINFO_HEADER_IN) {
        const QString linha = QString::fromUtf8(dados, qsizetype(n)).trimmed();
        // Clearing waits for a new line to arrive, so if the connection drops right after a
        // command, the earlier reply is still there for the error text.
        if (c->novaResposta) {
            c->ultimaResposta.clear();
            c->novaResposta = false;
        }
        c->ultimaResposta << linha;
        avisar(*c, linha);
    } else if (tipo == CURLINFO_HEADER_OUT) {
        static const QStringList verbos
            = { QStringLiteral("EHLO"), QStringLiteral("HELO"), QStringLiteral("STARTTLS"), QStringLiteral("AUTH"),
                  QStringLiteral("MAIL"), QStringLiteral("RCPT"), QStringLiteral("DATA"), QStringLiteral("QUIT") };
        // Eight characters hold the longest verb, STARTTLS; "MAIL FROM:<..." is cut to "MAIL FRO"
        // and then to "MAIL".
        const QString verbo = QString::fromLatin1(dados, qsizetype(std::min<size_t>(n, 8)))
                                  .section(QLatin1Char(' '), 0, 0)
                                  .trimmed()
                                  .toUpper();
        if (!verbos.contains(verbo))
            return 0;
        c->novaResposta = true;
        // A server without login skips AUTH, so MAIL also marks the start of the sending stage.
        if (verbo == QLatin1String("AUTH") || verbo == QLatin1String("MAIL"))
            c->etapa = EtapaSmtp::Envio;
        avisar(*c, verbo);
    }
    return 0;
}

// Called by libcurl with the OpenSSL context before the handshake. It adds the account's
// authorities to those already loaded, and any code but CURLE_OK stops the connection.
CURLcode prepararTls(CURL*, void* sslctx, void* dados)
{
    const auto* c = static_cast<const Conversa*>(dados);
    if (c->arquivoCAs.isEmpty())
        return CURLE_OK;
    X509_STORE* autoridades = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslctx));
    return X509_STORE_load_file(autoridades, c->arquivoCAs.constData()) == 1 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

// The server runs on this machine: nothing travels on a network between the program and it.
bool servidorLocal(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QHostAddress reads "::1" but not the URL form "[::1]", so the brackets come off first.
    QString endereco = host;
    if (endereco.startsWith(QLatin1Char('[')) && endereco.endsWith(QLatin1Char(']')))
        endereco = endereco.mid(1, endereco.size() - 2);
    // Names are not resolved here: any name but localhost gives a null address and counts as
    // remote, even if it points to this machine.
    const QHostAddress ip(endereco);
    return !ip.isNull() && ip.isLoopback();
}

QString textoDoCodigo(CURLcode codigo)
{
    switch (codigo) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("O nome do servidor SMTP não pôde ser resolvido");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Conexão com o servidor SMTP recusada ou inalcançável");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("O servidor SMTP não respondeu no tempo limite");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("O certificado do servidor SMTP não é confiável ou não é deste servidor");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("Falha na negociação da conexão segura (TLS)");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("O servidor SMTP não oferece conexão segura (STARTTLS)");
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("Arquivo de autoridades certificadoras ilegível");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("Usuário ou senha recusados pelo servidor SMTP");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return QStringLiteral("A conexão com o servidor SMTP foi interrompida");
    default:
        // Codes without a wording of their own show libcurl's English text.
        return QString::fromUtf8(curl_easy_strerror(codigo));
    }
}
} // namespace

// The host is pasted into a URL, so characters that would change its meaning, such as "/" or "@",
// are refused. "smtp.x.com:587" fails too, since the port comes from its own field; colons pass
// only inside brackets.
bool Host_Smtp_Valido(const QString& host)
{
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z0-9_]([A-Za-z0-9._-]*[A-Za-z0-9_])?$"));
    static const QRegularExpression ipv6(QStringLiteral("^\\[[0-9A-Fa-f:.]+\\]$"));
    return nome.match(host).hasMatch() || ipv6.match(host).hasMatch();
}

void definirResolucaoSmtp(const QStringList& entradas)
{
    resolucaoTeste() = entradas;
}

void definirTempoLimiteSmtp(int milissegundos)
{
    tempoLimiteTeste() = milissegundos;
}

ResultadoSmtp Envia_Smtp(const ConexaoSmtp& conexao, const QString& remetente, const QStringList& destinatarios,
    const QByteArray& mensagem, const StatusSmtp& status)
{
    static const Global global;
    ResultadoSmtp resultado;
    const QString host = conexao.host.trimmed();
    if (!Host_Smtp_Valido(host)) {
        resultado.erro = QStringLiteral("Endereço do servidor SMTP inválido: \"") + host + QLatin1Char('"');
        return resultado;
    }
    if (destinatarios.isEmpty()) {
        resultado.etapa = EtapaSmtp::Envio;
        resultado.erro = QStringLiteral("Nenhum destinatário informado.");
        return resultado;
    }

    // Points at the caller's message and status without copying them, which holds because the
    // conversation ends before this function returns.
    Conversa conversa;
    conversa.mensagem = &mensagem;
    conversa.status = &status;
    if (!conexao.arquivoCAs.trimmed().isEmpty())
        conversa.arquivoCAs = QFile::encodeName(plataforma::caminhoLocal(conexao.arquivoCAs.trimmed()));

    // Declared after conversa so that it is destroyed first: closing the handle may still send
    // QUIT and call depurar with that object.
    Easy easy;
    CURL* h = easy.h;
    const bool implicita = conexao.seguranca == SegurancaSmtp::Implicita;
    const QByteArray url = (implicita ? QByteArrayLiteral("smtps://") : QByteArrayLiteral("smtp://")) + host.toUtf8()
        + (conexao.porta > 0 ? ':' + QByteArray::number(conexao.porta) : QByteArray()) + '/';
    char erro[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, implicita ? "smtps" : "smtp");
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erro);
    // Keeps libcurl from using signals for timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    // Without TLS asked for, STARTTLS is still used whenever the server offers it; the password goes over
    // a plain connection only to a server on this machine.
    const bool credenciais = !conexao.usuario.isEmpty();
    // With Nenhuma and a user, mail.x.com makes this true and localhost false. When it is true, a
    // server without STARTTLS ends the conversation before the login.
    const bool exigeStarttls = conexao.seguranca == SegurancaSmtp::Starttls
        || (conexao.seguranca == SegurancaSmtp::Nenhuma && credenciais && !servidorLocal(host));
    if (!implicita)
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(exigeStarttls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    // Sets the lowest version accepted; newer ones can still be negotiated.
    curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate carry the host's name, besides the chain check
    // above.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, prepararTls);
    curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &conversa);

    // A limit set by definirTempoLimiteSmtp wins even below a second; the account's own is raised
    // to at least 1000 ms.
    const int limite = tempoLimiteTeste() > 0 ? tempoLimiteTeste() : std::max(conexao.tempoLimiteMs, 1000);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(limite));
    // No byte either way for that long ends the conversation (curl counts in whole seconds).
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Rounds up, so 1500 ms becomes 2 seconds. Only a stall counts: a large message that keeps
    // moving has no total limit.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(std::max(1, (limite + 999) / 1000)));

    for (const QString& r : resolucaoTeste())
        easy.resolucao = curl_slist_append(easy.resolucao, r.toUtf8().constData());
    if (easy.resolucao)
        curl_easy_setopt(h, CURLOPT_RESOLVE, easy.resolucao);

    const QByteArray usuario = conexao.usuario.toUtf8();
    const QByteArray senha = conexao.senha.toUtf8();
    // Without a user no login is attempted.
    if (!conexao.usuario.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, senha.constData());
    }
    const QByteArray de = '<' + remetente.trimmed().toUtf8() + '>';
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, de.constData());
    for (const QString& d : destinatarios)
        easy.destinatarios = curl_slist_append(easy.destinatarios, ('<' + d.trimmed().toUtf8() + '>').constData());
    // By default libcurl gives up the whole send when the server refuses one of these recipients.
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, easy.destinatarios);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, ler);
    curl_easy_setopt(h, CURLOPT_READDATA, &conversa);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(mensagem.size()));
    // libcurl calls the debug function only in verbose mode, so without this there would be no
    // status lines, stage or stored reply.
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, depurar);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, &conversa);

    const CURLcode codigo = curl_easy_perform(h);
    resultado.etapa = conversa.etapa;
    if (codigo == CURLE_OK) {
        resultado.enviado = true;
        return resultado;
    }
    resultado.erro = QStringLiteral("Erro %1 - %2").arg(int(codigo)).arg(textoDoCodigo(codigo));
    // With Nenhuma, STARTTLS is demanded only to protect a password, so the text can name the
    // account setting to change.
    if (codigo == CURLE_USE_SSL_FAILED && conexao.seguranca == SegurancaSmtp::Nenhuma)
        resultado.erro += QStringLiteral(": a senha da conta não é enviada por uma conexão sem criptografia. Marque "
                                         "\"Usa TLS/SSL?\" na conta, com a porta segura do servidor, ou use um "
                                         "servidor que ofereça conexão segura");
    const QString detalhe = QString::fromUtf8(erro).trimmed();
    if (!detalhe.isEmpty())
        resultado.erro += QStringLiteral(" (") + detalhe + QLatin1Char(')');
    // A reply of several lines is joined into one, after the code's text and libcurl's detail.
    if (!conversa.ultimaResposta.isEmpty())
        resultado.erro += QStringLiteral("\r\nResposta do servidor: ") + conversa.ultimaResposta.join(QLatin1Char(' '));
    return resultado;
}

} // namespace pellurix::email
