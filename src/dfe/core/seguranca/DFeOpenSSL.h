#pragma once

#include "dfe/core/seguranca/SSLCryptClass.h"

namespace pellurix::dfe {

// Certificate and crypto library on OpenSSL: a certificate given as PKCS#12 data, a PKCS#12 file or a
// URL; digests and RSA (PKCS #1 v1.5) signatures with its key.
class TDFeOpenSSL : public TDFeSSLCryptClass {
public:
    explicit TDFeOpenSSL(TDFeSSL& ssl);
    ~TDFeOpenSSL() override;

    QString nomeClasse() const override { return QStringLiteral("TDFeOpenSSL"); }

    const HandleCertificado* ObterHandleCertificado() override;
    void CarregarCertificadoDeDadosPFX() override;
    void LerInfoCertificadoCarregado() override;
    QString Versao() override;
    QByteArray CalcHash(const QByteArray& dados, TSSLDgst dgst, bool assina) override;
    bool ValidarHash(const QByteArray& dados, TSSLDgst dgst, const QByteArray& hash, bool assinado) override;
    bool AssinaturaDeterministica() override;
    void DescarregarCertificado() override;
    bool CarregarCertificadoPublico(const QString& derBase64) override;
    bool CadeiaConfiavel(const QString& arquivoCAs, const QDateTime& momento, QString& erro) override;

private:
    void liberar();
    void lerDadosCertificado();

    HandleCertificado m_handle;
};

// "Error: <code> - <text>" of the last OpenSSL error (and the error queue emptied).
QString textoErroOpenSSL();

// How many times this process has decoded a PKCS#12 certificate with its password (the rest came from those
// already opened).
int aberturasPfx();

} // namespace pellurix::dfe
