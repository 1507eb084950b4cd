#include "dfe/core/transporte/HttpCurl.h"

#include "dfe/core/seguranca/AutoridadesGuardadas.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/seguranca/SSLCryptClass.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/transporte/ConexoesMantidas.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstring>

namespace pellurix::dfe {

namespace {
constexpr int kMaximoRedirecionamentos = 10;

struct Global {
    Global() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

struct ListaCurl {
    curl_slist* lista = nullptr;
    ListaCurl() = default;
    ListaCurl(const ListaCurl&) = delete;
    ListaCurl& operator=(const ListaCurl&) = delete;
    ~ListaCurl() { curl_slist_free_all(lista); }
};

// The authorities libcurl trusts unless told otherwise (the bundle and folder built into it).
FontesAutoridades autoridadesDoCurl()
{
    static const FontesAutoridades padrao = [] {
        FontesAutoridades fontes;
        const ManejoCurl easy;
        char* arquivo = nullptr;
        char* pasta = nullptr;
        if (curl_easy_getinfo(easy.h(), CURLINFO_CAINFO, &arquivo) == CURLE_OK && arquivo)
            fontes.arquivos << QFile::decodeName(arquivo);
        if (curl_easy_getinfo(easy.h(), CURLINFO_CAPATH, &pasta) == CURLE_OK && pasta)
            fontes.pastas << QFile::decodeName(pasta);
        return fontes;
    }();
    return padrao;
}

// What the TLS context needs from the exchange.
struct ContextoTls {
    const HandleCertificado* certificado = nullptr;
    std::shared_ptr<X509_STORE> autoridades;
};

// libcurl was given no authorities to read (see Execute): the kept store of its own and the facade's checks
// the server's chain and completes the client's, with the flags libcurl puts on the store it fills (trusted
// authorities first, an intermediate authority trusted on its own). nullptr when a source cannot be read.
std::shared_ptr<X509_STORE> autoridadesDaTroca(const TDFeSSL& facade)
{
    FontesAutoridades fontes = autoridadesDoCurl();
    if (!facade.ArquivoCAs.isEmpty())
        fontes.arquivos << plataforma::caminhoLocal(facade.ArquivoCAs);
    fontes.bandeiras = X509_V_FLAG_TRUSTED_FIRST | X509_V_FLAG_PARTIAL_CHAIN;
    return autoridadesGuardadas(fontes);
}

CURLcode configurarTls(CURL*, void* sslctx, void* dados)
{
    auto* ctx = static_cast<SSL_CTX*>(sslctx);
    const auto* tls = static_cast<const ContextoTls*>(dados);
    // libcurl still sets its flags on the context's own store after this call; the kept one, shared by
    // threads, is never written.
    X509_STORE* autoridades = tls->autoridades.get();
    if (!autoridades)
        return CURLE_SSL_CACERT_BADFILE;
    if (SSL_CTX_set1_verify_cert_store(ctx, autoridades) != 1 || SSL_CTX_set1_chain_cert_store(ctx, autoridades) != 1)
        return CURLE_SSL_CACERT_BADFILE;
    if (const HandleCertificado* c = tls->certificado; c && c->certificado && c->chave) {
        if (SSL_CTX_use_certificate(ctx, c->certificado) != 1 || SSL_CTX_use_PrivateKey(ctx, c->chave) != 1)
            return CURLE_SSL_CERTPROBLEM;
        for (int i = 0; c->cadeia && i < sk_X509_num(c->cadeia); ++i)
            SSL_CTX_add1_chain_cert(ctx, sk_X509_value(c->cadeia, i));
    }
    return CURLE_OK;
}

// Everything of the exchange that shapes its TLS session, so a kept connection serves only its equal.
ChaveDaConexao chaveDaConexao(const ContextoTls& tls, long versao, const QString& proxy, const TDFeSSL& facade,
    const QUrl& url)
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    const auto somar = [&](const QByteArray& parte) {
        digest.addData(QByteArray::number(parte.size()) + ':');
        digest.addData(parte);
    };
    const auto der = [](auto* objeto, auto codificar) {
        unsigned char* dados = nullptr;
        const int tamanho = objeto ? codificar(objeto, &dados) : 0;
        QByteArray bytes = tamanho > 0 ? QByteArray(reinterpret_cast<const char*>(dados), tamanho) : QByteArray();
        OPENSSL_free(dados);
        return bytes;
    };
    if (const HandleCertificado* c = tls.certificado) {
        somar(der(c->certificado, [](X509* x, unsigned char** d) { return i2d_X509(x, d); }));
        somar(der(c->chave, [](EVP_PKEY* k, unsigned char** d) { return i2d_PrivateKey(k, d); }));
        for (int i = 0; c->cadeia && i < sk_X509_num(c->cadeia); ++i)
            somar(der(sk_X509_value(c->cadeia, i), [](X509* x, unsigned char** d) { return i2d_X509(x, d); }));
    }
    somar(QByteArray::number(qlonglong(versao)));
    somar(proxy.toUtf8());
    somar(facade.ProxyUser.toUtf8());
    somar(facade.ProxyPass().toUtf8());
    somar(url.scheme().toLower().toUtf8());
    somar(url.host().toLower().toUtf8());
    somar(QByteArray::number(url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80)));
    return { digest.result(), tls.autoridades };
}

// The body handed to libcurl piece by piece. There is deliberately no way back (no seek): libcurl, finding a
// kept connection dead after it wrote part of a request, would otherwise send the request again by itself; an
// authorisation the server may have received is never sent twice on our own.
struct CorpoDoPedido {
    const QByteArray& dados;
    qsizetype entregue = 0;
    bool inteiroEntregue() const { return entregue >= dados.size(); }
};

size_t lerCorpo(char* destino, size_t tamanho, size_t n, void* fonte)
{
    auto* corpo = static_cast<CorpoDoPedido*>(fonte);
    const qsizetype parte = std::min(qsizetype(tamanho * n), corpo->dados.size() - corpo->entregue);
    std::memcpy(destino, corpo->dados.constData() + corpo->entregue, size_t(parte));
    corpo->entregue += parte;
    return size_t(parte);
}

// Called before each request of an exchange goes out on a connection. A second call means libcurl is
// repeating the request by itself on a new connection (a kept one gave no answer): it is refused here, and
// Execute decides, as for any failure of a kept connection.
int antesDoPedido(void* pedidos, char*, char*, int, int)
{
    return ++*static_cast<int*>(pedidos) > 1 ? CURL_PREREQFUNC_ABORT : CURL_PREREQFUNC_OK;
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
    tls.autoridades = autoridadesDaTroca(facade);
    const long versao = versaoMinima(facade.SSLType);

    QString url = URL;
    const bool seguro = url.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
    QString metodo = Method.toUpper();
    QByteArray corpo = DataReq;
    QString tipo = MimeType;
    const QString proxy = facade.ProxyHost.isEmpty()
        ? QString()
        : facade.ProxyHost + (facade.ProxyPort.isEmpty() ? QString() : QLatin1Char(':') + facade.ProxyPort);
    log(QStringLiteral("OpenSession, URL: ") + url + QStringLiteral(", Proxy: ") + proxy);

    ConexoesMantidas& mantidas = ConexoesMantidas::doProcesso();
    for (int redirecionamentos = 0;; ++redirecionamentos) {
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
        log(QStringLiteral("  SetHeaderReq:\r\n") + QString::fromUtf8(cabecalhos.join("\r\n")));
        if (!corpo.isEmpty())
            log(QStringLiteral("  SendData: %1 bytes\r\n").arg(corpo.size()) + QString::fromUtf8(corpo));

        // Without authorities that can be read there is nothing to keep: the exchange fails as it always did.
        const bool manter = tls.autoridades != nullptr;
        const ChaveDaConexao chave = manter ? chaveDaConexao(tls, versao, proxy, facade, QUrl(url)) : ChaveDaConexao {};
        std::unique_ptr<ManejoCurl> manejo;
        CURLcode codigo = CURLE_OK;
        char erro[CURL_ERROR_SIZE] = {};
        // A kept connection that fails before the request's whole body went out: the server cannot have acted
        // on it, so the exchange is made once more on a new connection.
        for (bool novaConexao = false;; novaConexao = true) {
            manejo = manter ? mantidas.tomar(chave) : std::make_unique<ManejoCurl>();
            CURL* h = manejo->h();
            erro[0] = '\0';
            const QByteArray urlBytes = url.toUtf8();
            curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
            // What began over HTTPS never continues in the clear.
            curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, seguro ? "https" : "http,https");
            curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erro);
            curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(h, CURLOPT_USERAGENT, m_agente.constData());
            CorpoDoPedido corpoDoPedido { corpo };
            if (metodo == QLatin1String("POST")) {
                curl_easy_setopt(h, CURLOPT_POST, 1L);
                curl_easy_setopt(h, CURLOPT_READFUNCTION, lerCorpo);
                curl_easy_setopt(h, CURLOPT_READDATA, &corpoDoPedido);
                curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(corpo.size()));
            } else if (metodo != QLatin1String("GET")) {
                curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, Method.toUtf8().constData());
            }
            int pedidosFeitos = 0;
            curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, antesDoPedido);
            curl_easy_setopt(h, CURLOPT_PREREQDATA, &pedidosFeitos);
            ListaCurl lista;
            for (const QByteArray& linha : std::as_const(cabecalhos))
                lista.lista = curl_slist_append(lista.lista, linha.constData());
            curl_easy_setopt(h, CURLOPT_HTTPHEADER, lista.lista);

            curl_easy_setopt(h, CURLOPT_SSLVERSION, versao);
            curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
            // Every new connection checks the server's chain again (no resumed session skips it); a kept
            // connection was checked when it was made.
            curl_easy_setopt(h, CURLOPT_SSL_SESSIONID_CACHE, 0L);
            // The handle's own bound on a kept connection's idle time, in whole seconds, under the same
            // servers' keep-alive (the pool gives the handle up sooner).
            curl_easy_setopt(h, CURLOPT_MAXAGE_CONN,
                long(std::chrono::ceil<std::chrono::seconds>(mantidas.idadeOciosa()).count()));
            if (novaConexao)
                curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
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

            codigo = curl_easy_perform(h);
            // libcurl wanted to repeat the request by itself: refused (see antesDoPedido), or unable to, as it
            // cannot take the body back (a rewind is asked only after part of the body was written).
            const bool repetidaPeloCurl = (codigo == CURLE_ABORTED_BY_CALLBACK && pedidosFeitos > 1)
                || codigo == CURLE_SEND_FAIL_REWIND;
            if (!repetidaPeloCurl)
                break;
            DataResp.clear();
            HeaderResp.clear();
            if (!novaConexao && !corpoDoPedido.inteiroEntregue()) {
                log(QStringLiteral("  Kept connection closed before the request went out: sending on a new one"));
                continue;
            }
            // The whole request may have reached the server and no answer came: the lost answer a new
            // connection gives, told in the same words.
            codigo = CURLE_GOT_NOTHING;
            std::strncpy(erro, "Empty reply from server", CURL_ERROR_SIZE - 1);
            break;
        }
        CURL* h = manejo->h();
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
            // The handle goes with its connections: the next exchange starts on a new one, as after any failure.
            throw EDfxDFeException(QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3")
                                       .arg(InternalErrorCode)
                                       .arg(status)
                                       .arg(url)
                + QStringLiteral("\r\n") + m_ultimoErro);
        }

        const bool redireciona = status == 301 || status == 302 || status == 303 || status == 307;
        char* destinoCurl = nullptr;
        curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &destinoCurl);
        const QString destino = destinoCurl ? QString::fromUtf8(destinoCurl) : QString();
        if (manter)
            mantidas.devolver(chave, std::move(manejo));
        if (!redireciona || destino.isEmpty() || redirecionamentos >= kMaximoRedirecionamentos)
            return;
        // 303, and 301/302 after a POST, go on as a GET without body; 307 repeats the request as it was.
        if (status == 303 || (metodo == QLatin1String("POST") && status != 307)) {
            metodo = QStringLiteral("GET");
            corpo.clear();
            tipo.clear();
        }
        url = destino;
        log(QStringLiteral("AdjustForRedirection - %1").arg(redirecionamentos + 1));
        log(QStringLiteral("  Location: ") + url);
        DataResp.clear();
        HeaderResp.clear();
    }
}

} // namespace pellurix::dfe
