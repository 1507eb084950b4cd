#include "dfe/core/transporte/HttpCurl.h"

#include "dfe/core/seguranca/AutoridadesGuardadas.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/seguranca/SSLCryptClass.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace pellurix::dfe {

namespace {
constexpr int kMaximoRedirecionamentos = 10;

struct Global {
    Global() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

struct Easy {
    CURL* h = curl_easy_init();
    curl_slist* cabecalhos = nullptr;
    ~Easy()
    {
        curl_slist_free_all(cabecalhos);
        curl_easy_cleanup(h);
    }
};

// The authorities libcurl trusts unless told otherwise (the bundle and folder built into it).
FontesAutoridades autoridadesDoCurl()
{
    static const FontesAutoridades padrao = [] {
        FontesAutoridades fontes;
        Easy easy;
        char* arquivo = nullptr;
        char* pasta = nullptr;
        if (curl_easy_getinfo(easy.h, CURLINFO_CAINFO, &arquivo) == CURLE_OK && arquivo)
            fontes.arquivos << QFile::decodeName(arquivo);
        if (curl_easy_getinfo(easy.h, CURLINFO_CAPATH, &pasta) == CURLE_OK && pasta)
            fontes.pastas << QFile::decodeName(pasta);
        return fontes;
    }();
    return padrao;
}

// What the TLS context needs from the exchange.
struct ContextoTls {
    const HandleCertificado* certificado = nullptr;
    FontesAutoridades autoridades;
};

CURLcode configurarTls(CURL*, void* sslctx, void* dados)
{
    auto* ctx = static_cast<SSL_CTX*>(sslctx);
    const auto* tls = static_cast<const ContextoTls*>(dados);
    // libcurl was given no authorities to read (see Execute): the kept store of its own and the facade's
    // checks the server's chain and completes the client's, with the flags libcurl puts on the store it fills
    // (trusted authorities first, an intermediate authority trusted on its own). libcurl still sets those
    // flags on the context's own store after this call; the kept one, shared by threads, is never written.
    FontesAutoridades fontes = tls->autoridades;
    fontes.bandeiras = X509_V_FLAG_TRUSTED_FIRST | X509_V_FLAG_PARTIAL_CHAIN;
    const std::shared_ptr<X509_STORE> autoridades = autoridadesGuardadas(fontes);
    if (!autoridades)
        return CURLE_SSL_CACERT_BADFILE;
    if (SSL_CTX_set1_verify_cert_store(ctx, autoridades.get()) != 1
        || SSL_CTX_set1_chain_cert_store(ctx, autoridades.get()) != 1)
        return CURLE_SSL_CACERT_BADFILE;
    if (const HandleCertificado* c = tls->certificado; c && c->certificado && c->chave) {
        if (SSL_CTX_use_certificate(ctx, c->certificado) != 1 || SSL_CTX_use_PrivateKey(ctx, c->chave) != 1)
            return CURLE_SSL_CERTPROBLEM;
        for (int i = 0; c->cadeia && i < sk_X509_num(c->cadeia); ++i)
            SSL_CTX_add1_chain_cert(ctx, sk_X509_value(c->cadeia, i));
    }
    return CURLE_OK;
}

size_t escrever(char* dados, size_t tamanho, size_t n, void* destino)
{
    static_cast<QByteArray*>(destino)->append(dados, qsizetype(tamanho * n));
    return tamanho * n;
}

int progresso(void* abortar, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(abortar)->load() ? 1 : 0;
}

long versaoMinima(TSSLType tipo)
{
    // Older protocols are broken; the tax authorities speak TLS 1.2.
    return tipo == TSSLType::LT_TLSv1_3 ? CURL_SSLVERSION_TLSv1_3 : CURL_SSLVERSION_TLSv1_2;
}

// A refused server certificate: a chain that leads to no trusted authority, or a trusted certificate issued
// to another name than the one in the address (libcurl checks the name itself after a good chain, and then
// reports the unspecified code). The host is named: the user has to know which server the trust is about.
QString textoCertificadoRecusado(long resultadoVerificacao, const QString& host)
{
    if (resultadoVerificacao == X509_V_ERR_UNSPECIFIED || resultadoVerificacao == X509_V_ERR_HOSTNAME_MISMATCH
        || resultadoVerificacao == X509_V_ERR_IP_ADDRESS_MISMATCH)
        return QStringLiteral("O nome do servidor no endereço não confere com o nome do seu certificado (%1)")
            .arg(host);
    return QStringLiteral("Certificado raiz não é confiável pelo provedor de confiança: a cadeia de certificados do "
                          "servidor %1 não leva a nenhuma autoridade confiável")
        .arg(host);
}

QString textoDoCodigo(CURLcode codigo, long resultadoVerificacao, const QString& host)
{
    switch (codigo) {
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("TimeOut de Requisição");
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("O nome do servidor não pode ser resolvido");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Conexão com o Servidor falhou");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return QStringLiteral("A conexão com o servidor foi redefinida");
    case CURLE_PEER_FAILED_VERIFICATION:
        return textoCertificadoRecusado(resultadoVerificacao, host);
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("Erro relacionado ao Canal Seguro");
    case CURLE_SSL_CERTPROBLEM:
        return QStringLiteral("Falha ao obter a Chave Privada do Certificado para comunicação segura");
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("Conexão foi abortada");
    default:
        return QString::fromUtf8(curl_easy_strerror(codigo));
    }
}
} // namespace

QByteArray mascararCredenciais(const QByteArray& texto)
{
    static const QRegularExpression cabecalho(QStringLiteral("^((?:Proxy-)?Authorization:\\s*).*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    static const QRegularExpression usuario(QStringLiteral("(://)[^/@\\s]+@"));
    QString s = QString::fromUtf8(texto);
    s.replace(cabecalho, QStringLiteral("\\1***"));
    s.replace(usuario, QStringLiteral("\\1***@"));
    return s.toUtf8();
}

TDFeHttpCurl::TDFeHttpCurl(TDFeSSL& ssl, QByteArray agente)
    : TDFeSSLHttpClass(ssl)
    , m_agente(std::move(agente))
{
    static const Global global;
}

TDFeHttpCurl::~TDFeHttpCurl() = default;

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpCurl::novaInstancia() const
{
    auto outro = std::make_unique<TDFeHttpCurl>(ssl(), m_agente);
    outro->ArquivoLog = ArquivoLog;
    return outro;
}

void TDFeHttpCurl::log(const QString& linha) const
{
    if (ArquivoLog.isEmpty())
        return;
    QFile arquivo(plataforma::caminhoLocal(ArquivoLog));
    if (arquivo.open(QIODevice::Append))
        arquivo.write(plataforma::agora().toString(QStringLiteral("hh:mm:ss:zzz")).toUtf8() + " - "
            + mascararCredenciais(linha.toUtf8()) + "\r\n");
}

void TDFeHttpCurl::Execute()
{
    TDFeSSLHttpClass::ConfigurarConexao();
    m_ultimoErro.clear();
    HeaderResp.clear();
    // An abort asked before the exchange began still stops it; the next exchange starts afresh.
    struct Rearma {
        std::atomic<bool>& abortar;
        ~Rearma() { abortar = false; }
    } rearma { m_abortar };

    TDFeSSL& facade = ssl();
    ContextoTls tls;
    if (facade.UseCertificateHTTP)
        tls.certificado = facade.CertificadoHandle();
    tls.autoridades = autoridadesDoCurl();
    if (!facade.ArquivoCAs.isEmpty())
        tls.autoridades.arquivos << plataforma::caminhoLocal(facade.ArquivoCAs);

    QString url = URL;
    const bool seguro = url.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
    QString metodo = Method.toUpper();
    QByteArray corpo = DataReq;
    QString tipo = MimeType;
    const QString proxy = facade.ProxyHost.isEmpty()
        ? QString()
        : facade.ProxyHost + (facade.ProxyPort.isEmpty() ? QString() : QLatin1Char(':') + facade.ProxyPort);
    log(QStringLiteral("OpenSession, URL: ") + url + QStringLiteral(", Proxy: ") + proxy);

    for (int redirecionamentos = 0;; ++redirecionamentos) {
        Easy easy;
        CURL* h = easy.h;
        char erro[CURL_ERROR_SIZE] = {};
        const QByteArray urlBytes = url.toUtf8();
        curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
        // What began over HTTPS never continues in the clear.
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, seguro ? "https" : "http,https");
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erro);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_USERAGENT, m_agente.constData());
        if (metodo == QLatin1String("POST")) {
            curl_easy_setopt(h, CURLOPT_POST, 1L);
            curl_easy_setopt(h, CURLOPT_POSTFIELDS, corpo.constData());
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(corpo.size()));
        } else if (metodo != QLatin1String("GET")) {
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, Method.toUtf8().constData());
        }

        QList<QByteArray> cabecalhos;
        if (!tipo.isEmpty())
            cabecalhos << "Content-Type: " + tipo.toUtf8();
        if (!SoapAction.isEmpty())
            cabecalhos << "SOAPAction: \"" + SoapAction.toUtf8().replace("\"", "\"\"") + '"';
        for (const auto& [nome, valor] : std::as_const(HeaderReq))
            cabecalhos << nome + ": " + valor;
        // No "Expect: 100-continue" round trip, no header the exchange does not need.
        cabecalhos << "Expect:"
                   << "Accept:";
        for (const QByteArray& linha : std::as_const(cabecalhos))
            easy.cabecalhos = curl_slist_append(easy.cabecalhos, linha.constData());
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, easy.cabecalhos);
        log(QStringLiteral("  SetHeaderReq:\r\n") + QString::fromUtf8(cabecalhos.join("\r\n")));
        if (!corpo.isEmpty())
            log(QStringLiteral("  SendData: %1 bytes\r\n").arg(corpo.size()) + QString::fromUtf8(corpo));

        curl_easy_setopt(h, CURLOPT_SSLVERSION, versaoMinima(facade.SSLType));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        // Decoding the bundle of authorities for every connection cost more than the exchange: they come in,
        // read once, through configurarTls.
        curl_easy_setopt(h, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
        curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, configurarTls);
        curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &tls);
        if (facade.TimeOut > 0) {
            curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(facade.TimeOut));
            curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(facade.TimeOut));
        }
        const QByteArray proxyBytes = proxy.toUtf8();
        const QByteArray proxyUsuario = facade.ProxyUser.toUtf8();
        const QByteArray proxySenha = facade.ProxyPass().toUtf8();
        if (!proxy.isEmpty()) {
            curl_easy_setopt(h, CURLOPT_PROXY, proxyBytes.constData());
            if (!facade.ProxyUser.trimmed().isEmpty()) {
                curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, proxyUsuario.constData());
                curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, proxySenha.constData());
            }
        } else {
            curl_easy_setopt(h, CURLOPT_PROXY, "");
        }
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, escrever);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &DataResp);
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, escrever);
        curl_easy_setopt(h, CURLOPT_HEADERDATA, &HeaderResp);
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, progresso);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, &m_abortar);

        const CURLcode codigo = curl_easy_perform(h);
        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        HTTPResultCode = int(status);
        InternalErrorCode = int(codigo);
        log(QStringLiteral("  Response Header: %1 bytes\r\n").arg(HeaderResp.size()) + QString::fromUtf8(HeaderResp));
        if (!DataResp.isEmpty())
            log(QStringLiteral("  Response Data: %1 bytes\r\n").arg(DataResp.size()) + QString::fromUtf8(DataResp));
        if (codigo != CURLE_OK) {
            long verificacao = X509_V_OK;
            curl_easy_getinfo(h, CURLINFO_SSL_VERIFYRESULT, &verificacao);
            m_ultimoErro = QStringLiteral("Erro: %1 - %2")
                               .arg(int(codigo))
                               .arg(textoDoCodigo(codigo, verificacao, QUrl(url).host()));
            if (erro[0])
                m_ultimoErro += QStringLiteral(" (") + QString::fromUtf8(erro).trimmed() + QLatin1Char(')');
            throw EDfxDFeException(QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3")
                                       .arg(InternalErrorCode)
                                       .arg(status)
                                       .arg(url)
                + QStringLiteral("\r\n") + m_ultimoErro);
        }

        const bool redireciona = status == 301 || status == 302 || status == 303 || status == 307;
        char* destino = nullptr;
        curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &destino);
        if (!redireciona || !destino || redirecionamentos >= kMaximoRedirecionamentos)
            return;
        // 303, and 301/302 after a POST, go on as a GET without body; 307 repeats the request as it was.
        if (status == 303 || (metodo == QLatin1String("POST") && status != 307)) {
            metodo = QStringLiteral("GET");
            corpo.clear();
            tipo.clear();
        }
        url = QString::fromUtf8(destino);
        log(QStringLiteral("AdjustForRedirection - %1").arg(redirecionamentos + 1));
        log(QStringLiteral("  Location: ") + url);
        DataResp.clear();
        HeaderResp.clear();
    }
}

} // namespace pellurix::dfe
