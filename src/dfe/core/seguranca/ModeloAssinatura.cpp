/*
 * Builds the text of an unsigned XML-DSig block and reads from the XML the identifier that its
 * Reference needs. EncontrarURI returns that identifier without a "#", and MontarElementoSignature
 * adds the sign and writes both method URIs from a single digest choice. Both work on plain text
 * without parsing the XML, and no state is kept between calls.
 */
#include "dfe/core/seguranca/ModeloAssinatura.h"

#include "dfe/core/seguranca/ExcecaoDFe.h"

namespace pellurix::dfe {

namespace {
const QString kC14N = QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
} // namespace

QString metodoAssinatura(TSSLDgst dgst)
{
    switch (dgst) {
    case TSSLDgst::dgstSHA256:
        return QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");
    case TSSLDgst::dgstSHA512:
        return QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha512");
    // A digest other than SHA-256 and SHA-512 falls back to SHA-1 here and in metodoDigest alike,
    // so the two methods of one template stay paired.
    default:
        return QStringLiteral("http://www.w3.org/2000/09/xmldsig#rsa-sha1");
    }
}

QString metodoDigest(TSSLDgst dgst)
{
    switch (dgst) {
    case TSSLDgst::dgstSHA256:
        return QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha256");
    case TSSLDgst::dgstSHA512:
        return QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha512");
    default:
        return QStringLiteral("http://www.w3.org/2000/09/xmldsig#sha1");
    }
}

QByteArray MontarElementoSignature(const QString& uri, bool adicionarX509Data, const QString& idSignature,
    const QString& idSignatureValue, TSSLDgst dgst)
{
    // "A12" becomes "#A12"; an empty uri gives URI="", which in XML-DSig stands for the whole
    // document.
    const QString referencia = uri.isEmpty() ? QString() : QLatin1Char('#') + uri;
    QString s = QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"") + idSignature
        + QStringLiteral("><SignedInfo><CanonicalizationMethod Algorithm=\"") + kC14N
        + QStringLiteral("\" /><SignatureMethod Algorithm=\"") + metodoAssinatura(dgst)
        + QStringLiteral("\" /><Reference URI=\"") + referencia
        + QStringLiteral(
            "\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
            "<Transform Algorithm=\"")
        + kC14N + QStringLiteral("\" /></Transforms><DigestMethod Algorithm=\"") + metodoDigest(dgst)
        + QStringLiteral("\" /><DigestValue></DigestValue></Reference></SignedInfo><SignatureValue") + idSignatureValue
        + QStringLiteral("></SignatureValue><KeyInfo>");
    if (adicionarX509Data)
        s += QStringLiteral("<X509Data><X509Certificate></X509Certificate></X509Data>");
    s += QStringLiteral("</KeyInfo></Signature>");
    return s.toUtf8();
}

QString EncontrarURI(const QByteArray& xml, const QString& elemento, const QString& atributo)
{
    const QByteArray nome = (atributo.isEmpty() ? QStringLiteral("Id") : atributo).toUtf8() + '=';
    qsizetype inicio = 0;
    if (!elemento.isEmpty()) {
        inicio = xml.indexOf('<' + elemento.toUtf8());
        // An element that is not found leaves the search at the start of the document.
        if (inicio < 0)
            inicio = 0;
    }
    const qsizetype achado = xml.indexOf(nome, inicio);
    if (achado < 0)
        return {};
    const qsizetype aspas1 = xml.indexOf('"', achado + 2);
    if (aspas1 < 0)
        throw EDfxDFeException(QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
    const qsizetype aspas2 = xml.indexOf('"', aspas1 + 1);
    if (aspas2 < 0)
        throw EDfxDFeException(QStringLiteral("Não encontrei inicio do URI: aspas final"));
    // In <inf Id="A12"> the name is found at 5, the quotes at 8 and 12, and mid(9, 3) gives A12.
    // Starting at achado + 2 skips the name, which holds no quote.
    return QString::fromUtf8(xml.mid(aspas1 + 1, aspas2 - aspas1 - 1));
}

} // namespace pellurix::dfe
