/*
 * Does the text work around XML signing: it inserts the empty Signature, tidies the signed result
 * and reads back which digest was declared. Signing and validation themselves are left to derived
 * classes, and the base versions throw, apart from AssinarComValorGuardado. The helpers search the
 * bytes for literal tags instead of parsing, so they depend on tags written without a prefix or,
 * where the closing bracket is part of the search, without attributes.
 */
#include "dfe/core/seguranca/SSLXmlSignClass.h"

#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/XmlDFe.h"

namespace pellurix::dfe {

QByteArray TDFeSSLXmlSignClass::Assinar(const QByteArray&, const QString&, const QString&, const QString&,
    const QString&, const QString&, const QString&, const QString&)
{
    throw EDfxDFeException(nomeClasse() + QStringLiteral(".Assinar, não implementado"));
}

QByteArray TDFeSSLXmlSignClass::AssinarComValorGuardado(
    const QByteArray&, const QString&, const QString&, const QString&, const QString&, const QString&)
{
    // Empty means that no signed XML was produced; unlike Assinar, this can be called on a class
    // without the feature and does not throw.
    return {};
}

bool TDFeSSLXmlSignClass::Validar(const QByteArray&, const QString&, QString& msgErro)
{
    // Clears the caller's text first, so a message from an earlier validation is not taken for
    // this one's when the exception arrives.
    msgErro.clear();
    throw EDfxDFeException(QStringLiteral("\"Validar\" não suportado em: ") + nomeClasse());
}

bool TDFeSSLXmlSignClass::ValidarAssinatura(
    const QByteArray&, QString& msgErro, const QString&, const QString&, const QString&, VerificacaoAssinatura&)
{
    msgErro.clear();
    throw EDfxDFeException(QStringLiteral("\"ValidarAssinatura\" não suportado em: ") + nomeClasse());
}

bool TDFeSSLXmlSignClass::ValidarAssinatura(const QByteArray& ConteudoXML, QString& msgErro, const QString& infElement,
    const QString& SignatureNode, const QString& SelectionNamespaces, bool* cadeiaConfiavel)
{
    VerificacaoAssinatura verificacao;
    const bool valida
        = ValidarAssinatura(ConteudoXML, msgErro, infElement, SignatureNode, SelectionNamespaces, verificacao);
    // The chain result counts only together with a valid signature, so a caller that looks at this
    // flag alone does not accept a broken one. The pointer may be null, and it is left unwritten
    // if validation throws.
    if (cadeiaConfiavel)
        *cadeiaConfiavel = valida && verificacao.cadeiaConfiavel;
    return valida;
}

QByteArray TDFeSSLXmlSignClass::AdicionarSignatureElement(const QByteArray& xml, bool adicionarX509Data,
    const QString& docElement, const QString& IdSignature, const QString& IdAttr, const QString& IdSignatureValue) const
{
    const QString uri = EncontrarURI(QString::fromUtf8(xml), docElement, IdAttr);
    const QByteArray fechamento = "</" + docElement.toUtf8() + '>';
    // The last closing tag is taken, so the Signature becomes the final child of the outer element
    // even when elements of that name are nested: <a><b/></a> becomes <a><b/><Signature/></a>.
    // Without a closing tag there is no place for it.
    const qsizetype posicao = xml.lastIndexOf(fechamento);
    if (posicao < 0)
        throw EDfxDFeException(QStringLiteral("Não encontrei final do elemento: ") + QString::fromUtf8(fechamento));
    return xml.left(posicao)
        + MontarElementoSignature(uri, adicionarX509Data, IdSignature, IdSignatureValue, m_ssl.SSLDgst).toUtf8()
        + xml.mid(posicao);
}

QByteArray TDFeSSLXmlSignClass::AjustarXMLAssinado(const QByteArray& entrada, const QString& certificadoBase64)
{
    QByteArray xml = entrada;
    // A declaration that names UTF-8 stays; any other is removed, and XML without a declaration is
    // read as UTF-8 by default.
    if (!declaraUTF8(xml))
        xml = semDeclaracaoXml(xml);
    xml = semQuebrasDeLinha(xml);

    const qsizetype valor = xml.lastIndexOf("<SignatureValue>");
    // Without a SignatureValue there is nothing to tidy, and the XML returns with only the
    // declaration and line breaks treated.
    if (valor < 0)
        return xml;
    const QByteArray certificado = certificadoBase64.toLatin1();
    // Replaces what lies between an opening tag after the SignatureValue and the last closing tag.
    const auto trocarConteudo = [&](const QByteArray& abre, const QByteArray& fecha, const QByteArray& conteudo) {
        // Each change happens after valor, so that offset stays right from one call to the next. A
        // missing closing tag gives -1, which the test for fim below inicio also catches, and then
        // the XML is unchanged.
        const qsizetype inicio = xml.indexOf(abre, valor);
        const qsizetype fim = xml.lastIndexOf(fecha);
        if (inicio < 0 || fim < inicio)
            return false;
        xml = xml.left(inicio + abre.size()) + conteudo + xml.mid(fim);
        return true;
    };
    if (!certificado.isEmpty()) {
        // An existing X509Data has its whole content replaced by the one certificate. Only if that
        // block is missing is it built inside KeyInfo.
        if (!trocarConteudo("<X509Data>", "</X509Data>", "<X509Certificate>" + certificado + "</X509Certificate>"))
            trocarConteudo("<KeyInfo>", "</KeyInfo>",
                "<X509Data><X509Certificate>" + certificado + "</X509Certificate></X509Data>");
    } else {
        // A chain written in full keeps only its last certificate.
        const QByteArray abre = "<X509Certificate>";
        const qsizetype primeiro = xml.indexOf(abre, valor);
        const qsizetype ultimo = xml.lastIndexOf(abre);
        // With opening tags at 100 and 1700, the 1600 bytes from the first tag up to the last are
        // removed, which leaves the last element whole.
        if (primeiro >= 0 && ultimo > primeiro)
            xml.remove(primeiro, ultimo - primeiro);
    }

    const qsizetype inicio = xml.lastIndexOf("<SignatureValue>");
    const qsizetype fim = xml.indexOf("</KeyInfo>", inicio);
    if (fim > inicio) {
        QByteArray trecho = xml.mid(inicio, fim - inicio);
        // Base64 needs no blanks, so those left inside the signature and certificate values go.
        // The stretch starts at SignatureValue, after SignedInfo, so the signed bytes are not
        // touched.
        trecho.replace(' ', QByteArray());
        xml = xml.left(inicio) + trecho + xml.mid(fim);
    }
    return xml;
}

TSSLDgst TDFeSSLXmlSignClass::GetSignDigestAlgorithm(const QByteArray& xml)
{
    QByteArray valor;
    const qsizetype metodo = xml.indexOf("<SignatureMethod");
    const qsizetype atributo = metodo < 0 ? -1 : xml.indexOf("Algorithm=\"", metodo);
    if (atributo >= 0) {
        // The text Algorithm=" is 11 characters long, so inicio is the first character of the
        // value.
        const qsizetype inicio = atributo + 11;
        const qsizetype fim = xml.indexOf('"', inicio);
        if (fim > inicio)
            valor = xml.mid(inicio, fim - inicio);
    }
    QByteArray algoritmo;
    for (const QByteArray& base :
        { QByteArray("http://www.w3.org/2000/09/xmldsig#"), QByteArray("http://www.w3.org/2001/04/xmldsig-more#") })
        if (algoritmo.isEmpty() && valor.startsWith(base))
            algoritmo = valor.mid(base.size());
    algoritmo = algoritmo.toLower();
    // A missing SignatureMethod, an empty attribute and a URI outside both bases all arrive here
    // as an empty name; a known base with another algorithm gets the error at the end.
    if (algoritmo.isEmpty())
        throw EDfxDFeException(QStringLiteral("Não foi possivel recuperar o \"Digest Algorithm\" do XML"));
    if (algoritmo == "rsa-sha1")
        return TSSLDgst::dgstSHA1;
    if (algoritmo == "rsa-sha256")
        return TSSLDgst::dgstSHA256;
    if (algoritmo == "rsa-sha512")
        return TSSLDgst::dgstSHA512;
    throw EDfxDFeException(
        QStringLiteral("Digest Algorithm, \"") + QString::fromUtf8(algoritmo) + QStringLiteral("\" não suportado"));
}

} // namespace pellurix::dfe
