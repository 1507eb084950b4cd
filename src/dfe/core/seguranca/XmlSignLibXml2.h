#pragma once

#include "dfe/core/seguranca/SSLXmlSignClass.h"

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

} // namespace pellurix::dfe
