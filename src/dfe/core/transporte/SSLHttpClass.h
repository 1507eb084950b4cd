#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <utility>

namespace pellurix::dfe {

class TDFeSSL;

// One HTTP request and its answer, with the facade's client certificate. The base stands in for "none":
// it sends nothing and answers nothing.
class TDFeSSLHttpClass {
public:
    using Cabecalhos = QList<std::pair<QByteArray, QByteArray>>;

    explicit TDFeSSLHttpClass(TDFeSSL& ssl);
    virtual ~TDFeSSLHttpClass() = default;
    TDFeSSLHttpClass(const TDFeSSLHttpClass&) = delete;
    TDFeSSLHttpClass& operator=(const TDFeSSLHttpClass&) = delete;

    // A transport of the same kind for the same facade (the send thread runs its own).
    virtual std::unique_ptr<TDFeSSLHttpClass> novaInstancia() const;

    virtual void ConfigurarConexao();
    virtual QString GetLastErrorDesc() const { return {}; }
    virtual void Execute();
    // Cancels a running exchange from another thread.
    virtual void Abortar() { }

    void Clear();
    QByteArray Enviar(const QByteArray& conteudo, const QString& url, const QString& soapAction,
        const QString& mimeType, const QString& authorizationHeader, bool validarStatus);
    void HTTPMethod(const QString& metodo, const QString& url);

    QByteArray DataReq;
    QByteArray DataResp;
    Cabecalhos HeaderReq;
    QByteArray HeaderResp; // raw answer headers, CRLF separated
    QString URL;
    QString Method;
    QString MimeType;
    QString SoapAction;
    int HTTPResultCode = 0;
    int InternalErrorCode = 0;

protected:
    TDFeSSL& ssl() const { return m_ssl; }

private:
    TDFeSSL& m_ssl;
};

} // namespace pellurix::dfe
