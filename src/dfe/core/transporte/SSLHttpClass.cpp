/*
 * Prepares one HTTP exchange and turns its outcome into either a body or an exception. Enviar
 * fills the public request fields, HTTPMethod stores the verb and the URL and calls the virtual
 * Execute, and the answer comes back through DataResp, HTTPResultCode and InternalErrorCode. The
 * next exchange overwrites those shared fields, so one object can serve only one exchange at a
 * time.
 */
#include "dfe/core/transporte/SSLHttpClass.h"

#include "dfe/core/texto/DFeExcecao.h"

namespace pellurix::dfe {

TDFeSSLHttpClass::TDFeSSLHttpClass(TDFeSSL& ssl)
    : m_ssl(ssl)
{
    Clear();
}

std::unique_ptr<TDFeSSLHttpClass> TDFeSSLHttpClass::novaInstancia() const
{
    return std::make_unique<TDFeSSLHttpClass>(m_ssl);
}

void TDFeSSLHttpClass::ConfigurarConexao()
{
    DataResp.clear();
    HTTPResultCode = 0;
    InternalErrorCode = 0;
}

void TDFeSSLHttpClass::Execute()
{
    ConfigurarConexao();
}

void TDFeSSLHttpClass::Clear()
{
    DataReq.clear();
    DataResp.clear();
    HeaderReq.clear();
    HeaderResp.clear();
    HTTPResultCode = 0;
    InternalErrorCode = 0;
    URL.clear();
    Method.clear();
    MimeType.clear();
    SoapAction.clear();
}

void TDFeSSLHttpClass::HTTPMethod(const QString& metodo, const QString& url)
{
    Method = metodo;
    URL = url;
    Execute();
}

QByteArray TDFeSSLHttpClass::Enviar(const QByteArray& conteudo, const QString& url, const QString& soapAction,
    const QString& mimeType, const QString& authorizationHeader, bool validarStatus)
{
    DataReq = conteudo;
    const QString metodo = conteudo.isEmpty() ? QStringLiteral("GET") : QStringLiteral("POST");
    HeaderReq.clear();
    if (!authorizationHeader.isEmpty())
        HeaderReq.append({ QByteArrayLiteral("Authorization"), authorizationHeader.toUtf8() });
    SoapAction = soapAction;
    MimeType = mimeType;
    QByteArray resposta;
    bool falhou = false;
    try {
        HTTPMethod(metodo, url);
        resposta = DataResp;
        // Only 200 to 202 pass, so a 204 or a redirect counts as a failure. With Execute as it
        // stands here the code stays 0, and a validated send throws.
        falhou = validarStatus && (HTTPResultCode < 200 || HTTPResultCode > 202);
    } catch (const std::exception&) {
        // What arrived before the exception is kept, because the error text ends with the body.
        resposta = DataResp;
        falhou = true;
    }
    if (falhou)
        throw EDfxDFeException(QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3")
                                   .arg(InternalErrorCode)
                                   .arg(HTTPResultCode)
                                   .arg(url)
            + QStringLiteral("\r\n") + GetLastErrorDesc() + QStringLiteral("\r\n") + QString::fromUtf8(resposta));
    return resposta;
}

} // namespace pellurix::dfe
