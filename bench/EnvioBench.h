#pragma once
// One bare POST of a SOAP envelope with the company's test certificate over libcurl: the floor the sending
// benches measure the system's transport against.
#include "dfe/core/tests/CertificadosTeste.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace pellurix::bench {

using Certificados = pellurix::dfe::teste::CertificadosTeste;

// The same trust as the program's transport: the system's authorities plus the test CA.
inline CURLcode confiarTambem(CURL*, void* contexto, void* arquivo)
{
    X509_STORE_load_file(SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(contexto)), static_cast<const char*>(arquivo));
    return CURLE_OK;
}

inline size_t guardar(char* dados, size_t tamanho, size_t n, void* destino)
{
    static_cast<QByteArray*>(destino)->append(dados, qsizetype(tamanho * n));
    return tamanho * n;
}

// `acao`: the SOAPAction header, for a peer that checks it.
inline QByteArray postar(
    const QString& url, const QByteArray& envelope, const Certificados& c, const QByteArray& acao = {})
{
    CURL* curl = curl_easy_init();
    QByteArray resposta;
    curl_slist* cabecalhos = curl_slist_append(nullptr, "Content-Type: application/soap+xml; charset=utf-8");
    if (!acao.isEmpty())
        cabecalhos = curl_slist_append(cabecalhos, ("SOAPAction: \"" + acao + '"').constData());
    const QByteArray u = url.toUtf8();
    const QByteArray cert = QFile::encodeName(c.arquivo(QStringLiteral("empresa.pem")));
    const QByteArray chave = QFile::encodeName(c.arquivo(QStringLiteral("empresa.key")));
    const QByteArray ca = QFile::encodeName(c.arquivo(QStringLiteral("ca.pem")));
    curl_easy_setopt(curl, CURLOPT_URL, u.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cabecalhos);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, envelope.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(envelope.size()));
    curl_easy_setopt(curl, CURLOPT_SSLCERT, cert.constData());
    curl_easy_setopt(curl, CURLOPT_SSLKEY, chave.constData());
    curl_easy_setopt(curl, CURLOPT_KEYPASSWD, Certificados::kSenha);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, confiarTambem);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, ca.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, guardar);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &resposta);
    curl_easy_perform(curl);
    curl_slist_free_all(cabecalhos);
    curl_easy_cleanup(curl);
    return resposta;
}

inline const QByteArray kAcaoAutorizacao = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLote";

// The synchronous authorisation envelope of one signed note, as the system sends it.
inline QByteArray envelopeAutorizacao(const QString& assinado)
{
    const QString nfe = assinado.mid(assinado.indexOf(QLatin1String("<NFe")));
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "
                           "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><nfeDadosMsg "
                           "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4\"><enviNFe "
                           "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>1</idLote>"
                           "<indSinc>1</indSinc>")
        + nfe + QStringLiteral("</enviNFe></nfeDadosMsg></soap12:Body></soap12:Envelope>"))
        .toUtf8();
}

} // namespace pellurix::bench
