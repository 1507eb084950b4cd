#pragma once

#include "dfe/core/seguranca/SSLXmlSignClass.h"

#include <future>

namespace pellurix::dfe {

// Enveloped XML signatures (inclusive C14N 1.0, one Reference, one X509Certificate) and schema
// validation on libxml2; digests and RSA signatures come from the facade's crypto library.
class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
public:
    using TDFeSSLXmlSignClass::TDFeSSLXmlSignClass;

    QString nomeClasse() const override { return QStringLiteral("TDFeSSLXmlSignLibXml2"); }

    QByteArray Assinar(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
        const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature,
        const QString& IdAttr, const QString& IdSignatureValue) override;
    QByteArray AssinarComValorGuardado(const QByteArray& ConteudoXML, const QString& docElement,
        const QString& infElement, const QString& IdSignature, const QString& IdAttr,
        const QString& IdSignatureValue) override;
    bool Validar(const QByteArray& ConteudoXML, const QString& arquivoSchema, QString& msgErro) override;
    using TDFeSSLXmlSignClass::ValidarAssinatura;
    bool ValidarAssinatura(const QByteArray& ConteudoXML, QString& msgErro, const QString& infElement,
        const QString& SignatureNode, const QString& SelectionNamespaces, VerificacaoAssinatura& verificacao) override;

    // This signer always looks for the XML-DSig Signature element, whatever the caller passed.
    static void AjustarNoAssinatura(QString& SignatureNode, QString& SelectionNamespaces);

private:
    // valorGuardado: the document's own SignatureValue is written in place of a new one, or nothing is given back.
    QByteArray assinar(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
        const QString& IdSignature, const QString& IdAttr, const QString& IdSignatureValue, bool valorGuardado);
};

// Compiles a schema into the ones kept for validation, as the first validation against it would, on a thread of
// its own; a schema that does not compile is not kept, so its validation still tells why. libxml2 is set up on the
// caller's thread first (the first thread to do so is the one whose errors are silenced for good). The future waits
// for the thread when destroyed.
std::future<void> CompilarEsquemaAoLado(const QString& arquivoSchema);
// How many times this process compiled a schema, and how many of them the calling thread did.
int esquemasCompilados();
int esquemasCompiladosNestaLinha();

} // namespace pellurix::dfe
