#pragma once

#include "dfe/core/seguranca/TiposSSL.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>

namespace pellurix::dfe {

class TDFeSSLCryptClass;
class TDFeSSLHttpClass;
class TDFeSSLXmlSignClass;
class TDadosCertificado;
class TListaCertificados;
class TDFeSendThread;
struct VerificacaoAssinatura;
struct HandleCertificado;

// How many documents this process has had signed.
int assinaturasDeXml();

// A certificate's serial number as the stores compare it: without blanks, in capitals.
QString NumeroSerieNormalizado(const QString& numeroSerie);

// The one object through which a fiscal-document component reaches the certificate, the network and
// XML signing. It owns one crypto library, one transport and one signer, each replaceable at run time.
class TDFeSSL {
public:
    // Called before signing; a handler that changes the text supplies the signed result itself.
    using EventoAntesDeAssinar
        = std::function<void(QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
            const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature)>;

    TDFeSSL();
    ~TDFeSSL();
    TDFeSSL(const TDFeSSL&) = delete;
    TDFeSSL& operator=(const TDFeSSL&) = delete;

    // Libraries.
    TSSLCryptLib SSLCryptLib() const { return m_cryptLib; }
    void setSSLCryptLib(TSSLCryptLib lib);
    TSSLHttpLib SSLHttpLib() const { return m_httpLib; }
    void setSSLHttpLib(TSSLHttpLib lib);
    TSSLXmlSignLib SSLXmlSignLib() const { return m_xmlSignLib; }
    void setSSLXmlSignLib(TSSLXmlSignLib lib);

    // Plain settings.
    TSSLType SSLType = TSSLType::LT_TLSv1_2;
    TSSLDgst SSLDgst = TSSLDgst::dgstSHA1;
    TSSLStoreLocation StoreLocation = TSSLStoreLocation::slCurrentUser;
    QString StoreName = QStringLiteral("My");
    QString ProxyHost, ProxyPort, ProxyUser;
    int TimeOut = 5000;
    bool TimeOutPorThread = false;
    QString NameSpaceURI;
    bool UseCertificateHTTP = true;
    // PEM bundle of the ICP-Brasil authorities, trusted beside the system's own for the servers' TLS
    // certificates and for the chains of the signatures checked.
    QString ArquivoCAs;
    EventoAntesDeAssinar AntesDeAssinar;

    // Certificate sources: setting one clears those it excludes and unloads a loaded certificate.
    const QString& ArquivoPFX() const { return m_arquivoPFX; }
    void setArquivoPFX(const QString& valor);
    const QByteArray& DadosPFX() const { return m_dadosPFX; }
    void setDadosPFX(const QByteArray& valor);
    const QString& URLPFX() const { return m_urlPFX; }
    void setURLPFX(const QString& valor);
    const QString& NumeroSerie() const { return m_numeroSerie; }
    void setNumeroSerie(const QString& valor);

    // Secrets are held scrambled in memory; a new password unloads a loaded certificate.
    QString Senha() const;
    void setSenha(const QString& senha);
    QString ProxyPass() const;
    void setProxyPass(const QString& senha);

    QByteArray Assinar(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
        const QString& SignatureNode = {}, const QString& SelectionNamespaces = {}, const QString& IdSignature = {},
        const QString& IdAttr = {}, const QString& IdSignatureValue = {});
    // What Assinar would give back, made without the private key's work: the text's own SignatureValue is kept
    // where this certificate proves it the very value the key would make with these settings. Empty where it is not
    // (or where a hook takes the signing over).
    QByteArray AssinarComValorGuardado(
        const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement);
    bool Validar(const QByteArray& ConteudoXML, const QString& arquivoSchema, QString& msgErro);
    // cadeiaConfiavel (when given) tells whether the signer's certificate leads to the trusted anchors.
    bool ValidarAssinatura(const QByteArray& ConteudoXML, QString& msgErro, const QString& infElement,
        const QString& SignatureNode = {}, const QString& SelectionNamespaces = {}, bool* cadeiaConfiavel = nullptr);
    // The same check, pinned to the element the signature sits in when verificacao.docElement is given;
    // hands back the element as verified, which is what a caller may read. A document holding several
    // elements of the name (a batch, an event with the authority's answer) passes only when each one is
    // verified by its own signature.
    bool ValidarAssinatura(
        const QByteArray& ConteudoXML, QString& msgErro, const QString& infElement, VerificacaoAssinatura& verificacao);

    QByteArray Enviar(const QByteArray& conteudo, const QString& url, const QString& soapAction,
        const QString& mimeType = {}, const QString& authorizationHeader = {}, bool validarStatus = true);
    QByteArray HTTPGet(const QString& url);

    QByteArray CalcHash(const QByteArray& dados, TSSLDgst dgst, TSSLHashOutput saida, bool assina);
    bool ValidarHash(const QByteArray& dados, TSSLDgst dgst, const QByteArray& hash, bool assinado);

    void CarregarCertificado();
    void CarregarCertificadoSeNecessario();
    void DescarregarCertificado();
    QString SelecionarCertificado();
    void LerCertificadosStore();
    bool CarregarCertificadoPublico(const QString& derBase64);
    void ValidarCNPJCertificado(const QString& cnpjDocumento);
    bool CertificadoLido() const;
    QDateTime CertDataVenc();
    QString CertCNPJ();
    const HandleCertificado* CertificadoHandle();
    TDadosCertificado& DadosCertificado();
    TListaCertificados& GetListaCertificados();

    int HTTPResultCode() const;
    int InternalErrorCode() const;

    TDFeSSLCryptClass& SSLCryptClass() { return *m_crypt; }
    TDFeSSLHttpClass& SSLHttpClass() { return *m_http; }
    TDFeSSLXmlSignClass& SSLXmlSignClass() { return *m_xmlSign; }

private:
    void descarregarSeLido();
    // A new certificate source that is not empty clears the sources it excludes and unloads a loaded
    // certificate; the same value again changes nothing.
    template <class T, class... Outras> void trocarFonte(T& fonte, const T& valor, Outras&... excluidas);
    QByteArray enviarPorThread(
        const QByteArray& conteudo, const QString& url, const QString& soapAction, const QString& mimeType);

    TSSLCryptLib m_cryptLib = TSSLCryptLib::cryNone;
    TSSLHttpLib m_httpLib = TSSLHttpLib::httpNone;
    TSSLXmlSignLib m_xmlSignLib = TSSLXmlSignLib::xsNone;
    QString m_arquivoPFX;
    QByteArray m_dadosPFX;
    QString m_urlPFX;
    QString m_numeroSerie;
    QByteArray m_chaveMemoria; // random, per facade: keeps secrets out of plain sight in memory dumps
    QByteArray m_senha;
    QByteArray m_proxyPass;
    std::unique_ptr<TDFeSSLCryptClass> m_crypt;
    std::unique_ptr<TDFeSSLHttpClass> m_http;
    std::unique_ptr<TDFeSSLXmlSignClass> m_xmlSign;
    // Serialises the exchanges of this facade, also against a send thread that was given up on.
    std::shared_ptr<std::mutex> m_secaoCritica;
    std::vector<std::shared_ptr<TDFeSendThread>> m_threadsAbandonadas;
};

} // namespace pellurix::dfe
