#pragma once

#include "dfe/core/seguranca/TiposSSL.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace pellurix::dfe {

class TDFeSSL;

// One signed element as it was verified.
struct ElementoVerificado {
    QByteArray canonico; // its canonical form, namespaces included: what callers read
    QString caminho; // its place in the document, "/nfeProc/NFe/infNFe"
    // Who signed it, from the signer's certificate: the CNPJ (or CPF) it carries, empty when none, its validity
    // and whether it leads to the trusted anchors today.
    QString documentoSignatario;
    QDateTime validoDesde, validoAte;
    bool cadeiaConfiavel = false;
    // That certificate as the signature carries it (DER in base64), for a chain judged at another moment.
    QString certificado;
};

// What a signature check is told beyond the signed element's name, and what it tells back.
struct VerificacaoAssinatura {
    // The element each Signature must sit in ("NFe"); empty: beside the signed element, wherever that is.
    QString docElement;
    bool cadeiaConfiavel = false; // every signer's certificate leads to the trusted anchors
    // The (first) signed element as it was verified.
    QByteArray elementoVerificado;
    QString caminhoVerificado;
    // Every signed element of the name, in document order (a batch holds several).
    QList<ElementoVerificado> elementosVerificados;
};

// XML signer of the facade. The base stands in for "none"; it also holds the template and text
// operations every signer shares.
class TDFeSSLXmlSignClass {
public:
    explicit TDFeSSLXmlSignClass(TDFeSSL& ssl)
        : m_ssl(ssl)
    {
    }
    virtual ~TDFeSSLXmlSignClass() = default;
    TDFeSSLXmlSignClass(const TDFeSSLXmlSignClass&) = delete;
    TDFeSSLXmlSignClass& operator=(const TDFeSSLXmlSignClass&) = delete;

    virtual QString nomeClasse() const { return QStringLiteral("TDFeSSLXmlSignClass"); }

    virtual QByteArray Assinar(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
        const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature,
        const QString& IdAttr, const QString& IdSignatureValue);
    // What Assinar would give, built with the document's own SignatureValue where the key would make that very
    // value; empty where it would not or cannot tell (this base: never).
    virtual QByteArray AssinarComValorGuardado(const QByteArray& ConteudoXML, const QString& docElement,
        const QString& infElement, const QString& IdSignature, const QString& IdAttr, const QString& IdSignatureValue);
    virtual bool Validar(const QByteArray& ConteudoXML, const QString& arquivoSchema, QString& msgErro);
    virtual bool ValidarAssinatura(const QByteArray& ConteudoXML, QString& msgErro, const QString& infElement,
        const QString& SignatureNode, const QString& SelectionNamespaces, VerificacaoAssinatura& verificacao);
    // cadeiaConfiavel (when given) receives whether the signer's certificate leads to the trusted anchors.
    bool ValidarAssinatura(const QByteArray& ConteudoXML, QString& msgErro, const QString& infElement,
        const QString& SignatureNode, const QString& SelectionNamespaces, bool* cadeiaConfiavel);

    // The empty template inserted before the last closing tag of docElement.
    QByteArray AdicionarSignatureElement(const QByteArray& xml, bool adicionarX509Data, const QString& docElement,
        const QString& IdSignature, const QString& IdAttr, const QString& IdSignatureValue) const;
    // One line, one X509Certificate (the given one, or the last one a signer wrote), no blanks between
    // SignatureValue and the end of KeyInfo.
    static QByteArray AjustarXMLAssinado(const QByteArray& xml, const QString& certificadoBase64);
    static TSSLDgst GetSignDigestAlgorithm(const QByteArray& xml);

protected:
    TDFeSSL& ssl() const { return m_ssl; }

private:
    TDFeSSL& m_ssl;
};

} // namespace pellurix::dfe
