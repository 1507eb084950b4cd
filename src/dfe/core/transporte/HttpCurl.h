#pragma once

#include "dfe/core/transporte/SSLHttpClass.h"

#include <atomic>

namespace pellurix::dfe {

// The one HTTPS transport, on libcurl with OpenSSL: TLS 1.2 at least, the server's chain and host name
// verified against the system's authorities and the facade's ICP-Brasil bundle, the client certificate
// of the facade's crypto library, proxy, time-out, bounded redirections and abort from another thread.
class TDFeHttpCurl : public TDFeSSLHttpClass {
public:
    // The user agent names the library the settings chose.
    TDFeHttpCurl(TDFeSSL& ssl, QByteArray agente);
    ~TDFeHttpCurl() override;

    std::unique_ptr<TDFeSSLHttpClass> novaInstancia() const override;
    QString GetLastErrorDesc() const override { return m_ultimoErro; }
    void Execute() override;
    void Abortar() override { m_abortar = true; }

    // Steps of each exchange are appended here when set; credentials are masked.
    QString ArquivoLog;

private:
    void log(const QString& linha) const;

    QByteArray m_agente;
    QString m_ultimoErro;
    std::atomic<bool> m_abortar { false };
};

// Authorization values and the user part of URLs replaced by "***".
QByteArray mascararCredenciais(const QByteArray& texto);

} // namespace pellurix::dfe
