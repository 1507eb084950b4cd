/*
 * Builds the signature skeleton of an XML document and cuts pieces out of XML by searching its
 * text, without an XML parser. EncontrarURI returns an attribute's value without "#", and
 * MontarElementoSignature adds that sign to the uri it receives. The remaining functions extract a
 * group, compute a hash, or inspect and strip the declaration and line breaks. None keeps state
 * that changes between calls, and pieces that are not found mostly come back as an empty or
 * unchanged text rather than an error.
 */
#include "dfe/core/texto/XmlDFe.h"

#include "dfe/core/texto/DFeExcecao.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace pellurix::dfe {

bool XmlEstaAssinado(const QString& xml)
{
    return xml.contains(QLatin1String("<signature"), Qt::CaseInsensitive);
}

QString MontarElementoSignature(const QString& uri, bool adicionarCertificado, const QString& atributosSignature,
    const QString& atributosSignatureValue, TSSLDgst digest)
{
    // SHA-1 is the fallback for every digest other than the two tested below.
    QString metodoAssinatura = QStringLiteral("http://www.w3.org/2000/09/xmldsig#rsa-sha1");
    QString metodoDigest = QStringLiteral("http://www.w3.org/2000/09/xmldsig#sha1");
    if (digest == TSSLDgst::dgstSHA256) {
        // The signature and digest identifiers sit under different namespaces (xmldsig-more and
        // xmlenc), so one cannot be derived from the other by changing its ending.
        metodoAssinatura = QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");
        metodoDigest = QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha256");
    } else if (digest == TSSLDgst::dgstSHA512) {
        metodoAssinatura = QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha512");
        metodoDigest = QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha512");
    }
    const QString c14n = QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
    const auto vazio = [](const QString& nome, const QString& algoritmo) {
        // Both values go in with a single arg call, so a percent sign inside one is not taken for
        // a placeholder.
        return QStringLiteral("<%1 Algorithm=\"%2\" />").arg(nome, algoritmo);
    };
    // The extra attributes are joined directly to the text before them and must bring their own
    // leading blank. An empty uri gives URI="", which in XML Signature refers to the whole
    // containing document. The enveloped-signature transform comes before canonicalization so that
    // the signature itself is left out of what is digested. Digest, signature value and
    // certificate stay empty here.
    return QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"") + atributosSignature
        + QStringLiteral("><SignedInfo>") + vazio(QStringLiteral("CanonicalizationMethod"), c14n)
        + vazio(QStringLiteral("SignatureMethod"), metodoAssinatura) + QStringLiteral("<Reference URI=\"")
        + (uri.isEmpty() ? QString() : QLatin1Char('#') + uri) + QStringLiteral("\"><Transforms>")
        + vazio(QStringLiteral("Transform"), QStringLiteral("http://www.w3.org/2000/09/xmldsig#enveloped-signature"))
        + vazio(QStringLiteral("Transform"), c14n) + QStringLiteral("</Transforms>")
        + vazio(QStringLiteral("DigestMethod"), metodoDigest)
        + QStringLiteral("<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue")
        + atributosSignatureValue + QStringLiteral("></SignatureValue>")
        + (adicionarCertificado
                ? QStringLiteral("<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo>")
                : QStringLiteral("<KeyInfo></KeyInfo>"))
        + QStringLiteral("</Signature>");
}

QString EncontrarURI(const QString& xml, const QString& elemento, const QString& atributo)
{
    const QString nome = atributo.isEmpty() ? QStringLiteral("Id") : atributo;
    qsizetype inicio = 0;
    // An element that is not found gives -1, raised to 0, so the attribute is then searched from
    // the start of the text.
    if (!elemento.isEmpty())
        inicio = std::max<qsizetype>(0, xml.indexOf(QLatin1Char('<') + elemento));
    const qsizetype achado = xml.indexOf(nome + QLatin1Char('='), inicio);
    // A missing attribute is a normal, empty answer; an attribute without its quotes raises an
    // exception.
    if (achado < 0)
        return {};
    const qsizetype aspa1 = xml.indexOf(QLatin1Char('"'), achado + 2);
    if (aspa1 < 0)
        throw EDfxDFeException(QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
    const qsizetype aspa2 = xml.indexOf(QLatin1Char('"'), aspa1 + 1);
    if (aspa2 < 0)
        throw EDfxDFeException(QStringLiteral("Não encontrei inicio do URI: aspas final"));
    // The text between the quotes: Id="NFe35" gives NFe35.
    return xml.mid(aspa1 + 1, aspa2 - aspa1 - 1);
}

QString ExtrairGrupoXML(const QString& xml, const QString& elemento, const QString& namespaceURI)
{
    // The first declaration, when complete, is put back in front of the extracted group.
    QString declaracao;
    const qsizetype iniDecl = xml.indexOf(QLatin1String("<?"));
    if (iniDecl >= 0) {
        const qsizetype fimDecl = xml.indexOf(QLatin1String("?>"), iniDecl);
        if (fimDecl >= 0)
            declaracao = xml.mid(iniDecl, fimDecl + 2 - iniDecl);
    }
    const QString fechamento = QStringLiteral("</") + elemento + QLatin1Char('>');
    QString grupo;
    const QString abertura = QLatin1Char('<') + elemento + QLatin1String(" xmlns");
    const qsizetype comNamespace = xml.indexOf(abertura);
    if (comNamespace >= 0) {
        // Steps back over the five letters of "xmlns", so the copy keeps the document's own
        // namespace and attributes; namespaceURI is not used in this branch.
        const qsizetype iniXmlns = comNamespace + abertura.size() - 5;
        const qsizetype fim = xml.indexOf(fechamento, iniXmlns);
        if (fim >= 0)
            grupo = QLatin1Char('<') + elemento + QLatin1Char(' ') + xml.mid(iniXmlns, fim - iniXmlns) + fechamento;
    } else {
        // The first element of that name, with or without a prefix, tags compared without regard to case.
        const QString nome = QRegularExpression::escape(elemento);
        // The lazy group ends at the first closing tag of that name. Only the content is captured:
        // the opening tag is rebuilt without its prefix and attributes, with namespaceURI as its
        // namespace.
        const QRegularExpression re(
            QStringLiteral("<(?:[\\w.-]+:)?%1(?:\\s[^>]*)?>(.*?)</(?:[\\w.-]+:)?%1\\s*>").arg(nome),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        const QString conteudo = re.match(xml).captured(1);
        if (!conteudo.isEmpty())
            grupo = QLatin1Char('<') + elemento + QStringLiteral(" xmlns=\"") + namespaceURI + QStringLiteral("\">")
                + conteudo + fechamento;
    }
    // Without a group the declaration alone is not returned, so an empty result means not found,
    // not closed, or empty in the second branch.
    return grupo.isEmpty() ? QString() : declaracao + grupo;
}

QString CalcularHashCSRT(const QString& csrt, const QString& chave)
{
    // The order, csrt before chave, is part of the result. Base64 is taken from the 20 raw hash
    // bytes, not from their hexadecimal text, giving 28 characters.
    return QString::fromLatin1(QCryptographicHash::hash((csrt + chave).toUtf8(), QCryptographicHash::Sha1).toBase64());
}

bool declaraUTF8(const QByteArray& xml)
{
    // Only the first 50 bytes count, enough for the usual declaration of 38 bytes, so "encoding"
    // further on in the document has no effect.
    const QByteArray inicio = xml.left(50).toLower();
    const qsizetype encoding = inicio.indexOf("encoding");
    return encoding >= 0 && inicio.indexOf("utf-8", encoding) > encoding;
}

QByteArray declaracaoXml(const QByteArray& xml)
{
    const qsizetype inicio = xml.indexOf("<?");
    if (inicio < 0)
        return {};
    const qsizetype fim = xml.indexOf("?>", inicio);
    // The 2 takes in the closing "?>"; an unclosed declaration gives an empty result.
    return fim < 0 ? QByteArray() : xml.mid(inicio, fim + 2 - inicio);
}

QByteArray semDeclaracaoXml(const QByteArray& xml)
{
    const qsizetype inicio = xml.indexOf("<?xml");
    if (inicio < 0)
        return xml;
    const qsizetype fim = xml.indexOf("?>", inicio);
    if (fim < 0)
        return xml;
    // Whatever precedes the declaration is kept, and only the first declaration goes.
    return xml.left(inicio) + xml.mid(fim + 2);
}

QString semDeclaracaoInicialXml(const QString& xml)
{
    // Anchored at the start, so a declaration further inside stays, unlike in semDeclaracaoXml;
    // blanks before the removed one go with it.
    static const QRegularExpression declaracao(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"));
    return QString(xml).remove(declaracao);
}

QByteArray semQuebrasDeLinha(QByteArray xml)
{
    // Breaks are removed, not replaced by a blank: "a\r\nb" becomes "ab". The parameter is a copy,
    // so the caller's bytes stay as they were.
    xml.replace('\r', QByteArray());
    xml.replace('\n', QByteArray());
    return xml;
}

} // namespace pellurix::dfe
