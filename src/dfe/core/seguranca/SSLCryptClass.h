#pragma once

#include "dfe/core/seguranca/DadosCertificado.h"
#include "dfe/core/seguranca/TiposSSL.h"

#include <QByteArray>
#include <QDateTime>
#include <openssl/x509.h>

namespace pellurix::dfe {

class TDFeSSL;

// The loaded certificate as the TLS transport presents it: certificate, private key and the chain the
// PKCS#12 file carried. Owned by the crypto library; valid while the certificate stays loaded.
struct HandleCertificado {
    X509* certificado = nullptr;
    EVP_PKEY* chave = nullptr;
    STACK_OF(X509) * cadeia = nullptr;
};

// Certificate and crypto library of the facade. The base stands in for "none": every operation that
// needs a real library says it is not supported here.
class TDFeSSLCryptClass {
public:
    explicit TDFeSSLCryptClass(TDFeSSL& ssl);
    virtual ~TDFeSSLCryptClass();
    TDFeSSLCryptClass(const TDFeSSLCryptClass&) = delete;
    TDFeSSLCryptClass& operator=(const TDFeSSLCryptClass&) = delete;

    virtual QString nomeClasse() const { return QStringLiteral("TDFeSSLCryptClass"); }

    virtual const HandleCertificado* ObterHandleCertificado() { return nullptr; }
    virtual QByteArray ObterDadosPFX();
    void CarregarCertificadoDeArquivoPFX();
    void CarregarCertificadoDeURLPFX();
    virtual void CarregarCertificadoDeDadosPFX();
    virtual void CarregarCertificadoDeNumeroSerie();
    virtual void LerInfoCertificadoCarregado() { }
    virtual void Clear();
    virtual QString Versao() { return {}; }
    virtual QByteArray CalcHash(const QByteArray& dados, TSSLDgst dgst, bool assina);
    virtual bool ValidarHash(const QByteArray& dados, TSSLDgst dgst, const QByteArray& hash, bool assinado);
    // Whether the key makes one signature per content (RSA, PKCS #1 v1.5) and the loaded certificate holds its
    // public half: then a signature that certificate verifies is the very one the key would make.
    virtual bool AssinaturaDeterministica() { return false; }
    virtual void DescarregarCertificado();
    virtual QString SelecionarCertificado();
    virtual void LerCertificadosStore();
    virtual bool CarregarCertificadoPublico(const QString& derBase64);
    // Whether the loaded certificate chains up to the system's anchors or those of the given PEM bundle, every
    // certificate of the chain valid at `momento` (invalid: now); the reason in erro when it does not.
    virtual bool CadeiaConfiavel(const QString& arquivoCAs, const QDateTime& momento, QString& erro);

    void CarregarCertificado();
    void CarregarCertificadoSeNecessario();
    void LerDadosCertificadoSeNecessario();
    QDateTime GetDataVenc();
    QString GetCNPJ();

    bool CertificadoLido() const { return m_lido; }
    TDadosCertificado& DadosCertificado() { return m_dados; }
    TListaCertificados& ListaCertificados() { return m_lista; }

protected:
    [[noreturn]] void naoSuportado(const char* operacao) const;
    TDFeSSL& ssl() const { return m_ssl; }

private:
    TDFeSSL& m_ssl;
    TDadosCertificado m_dados;
    TListaCertificados m_lista;
    bool m_lido = false;
};

} // namespace pellurix::dfe
