/*
 * Signs a sample note and compares the result with two outside references, xmlsec1 and a digest
 * that openssl computes over a canonical form written by hand. The same signer object then serves
 * to check altered content, unknown authorities, repeated signing and validation by XSD. The
 * schema tests write their files into a temporary folder and change them between calls, so a
 * compiled schema that outlived its source would be noticed. The last test works on the signature
 * template and on the clean-up of signed text directly, without a certificate.
 */
#include "CertificadosTeste.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/seguranca/SSLXmlSignClass.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/XmlDFe.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pellurix::dfe {
namespace {

using teste::CertificadosTeste;

// Holds what canonicalization treats specially: accented letters, an escaped ampersand, an empty
// element in short form and a namespace declared only on the root.
const QByteArray kNFe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                        "<infNFe Id=\"NFe35200111222333000181550010000000011000000010\" versao=\"4.00\"><ide>"
                        "<cUF>35</cUF><xNome>Açúcar &amp; Cia</xNome><vazio/></ide></infNFe></NFe>";
// The signed element as the standard sees it: the namespace of the root carried onto it.
const QByteArray kInfNFeCanonico = "<infNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                                   "Id=\"NFe35200111222333000181550010000000011000000010\" versao=\"4.00\"><ide>"
                                   "<cUF>35</cUF><xNome>Açúcar &amp; Cia</xNome><vazio></vazio></ide></infNFe>";

using teste::Assinador;

// Returns the text of the first such element, or nothing if there is none. The tag must have no
// attributes and the content no child elements, since the capture stops at the next "<". toLatin1
// is enough for base64, which is ASCII.
QByteArray conteudoDe(const QByteArray& xml, const char* elemento)
{
    const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(QLatin1String(elemento)));
    return re.match(QString::fromUtf8(xml)).captured(1).toLatin1();
}

// Reports the complaint of xmlsec1 as a failure of its own, because the caller's EXPECT_TRUE would
// show only false.
bool xmlsecConfirma(const QByteArray& xml)
{
    QString erro;
    const bool ok = teste::xmlsecAceita(xml, &erro);
    if (!ok)
        ADD_FAILURE() << erro.toStdString();
    return ok;
}

TEST(AssinaturaTest, DocumentoAssinadoConfereNoXmlsecENoRecalculo)
{
    for (const TSSLDgst dgst : { TSSLDgst::dgstSHA1, TSSLDgst::dgstSHA256, TSSLDgst::dgstSHA512 }) {
        SCOPED_TRACE(nomeDgst(dgst).toStdString());
        Assinador ssl;
        // Set before signing, as it decides the methods written into the signature.
        ssl.SSLDgst = dgst;
        const QByteArray assinado = ssl.Assinar(kNFe, QStringLiteral("NFe"), QStringLiteral("infNFe"));

        // A UTF-8 declaration is kept, while line breaks are not allowed and the short <vazio/>
        // comes out as a pair of tags, as in the canonical form.
        EXPECT_TRUE(assinado.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe"));
        EXPECT_FALSE(assinado.contains('\n') || assinado.contains('\r'));
        EXPECT_TRUE(assinado.contains("<vazio></vazio>"));
        // One certificate only: the signer's own, without the chain above it.
        EXPECT_EQ(assinado.count("<X509Certificate>"), 1);
        EXPECT_TRUE(assinado.contains("<Reference URI=\"#NFe35200111222333000181550010000000011000000010\">"));
        EXPECT_TRUE(xmlsecConfirma(assinado));

        // The option names of openssl dgst, matched to the method of this round.
        const QString algoritmo = dgst == TSSLDgst::dgstSHA1 ? QStringLiteral("-sha1")
            : dgst == TSSLDgst::dgstSHA256                   ? QStringLiteral("-sha256")
                                                             : QStringLiteral("-sha512");
        // Recomputes the digest outside the library. -binary gives the raw bytes, 20 for SHA-1,
        // which must be turned into base64 before comparing; the default hexadecimal output would
        // not match DigestValue.
        const QByteArray digest = teste::executar(QStringLiteral("openssl"),
            { QStringLiteral("dgst"), algoritmo, QStringLiteral("-binary") }, {}, kInfNFeCanonico);
        EXPECT_EQ(conteudoDe(assinado, "DigestValue"), digest.toBase64());

        QString erro;
        bool confiavel = false;
        // The authorities are needed only for the trust flag, which starts as false so that a true
        // result must have been set by the call.
        ssl.ArquivoCAs = CertificadosTeste::instancia().arquivo(QStringLiteral("ca.pem"));
        EXPECT_TRUE(ssl.ValidarAssinatura(assinado, erro, QStringLiteral("infNFe"), {}, {}, &confiavel))
            << erro.toStdString();
        EXPECT_TRUE(confiavel);
    }
}

TEST(AssinaturaTest, ByteAlteradoEAutoridadeDesconhecida)
{
    Assinador ssl;
    const QByteArray assinado = ssl.Assinar(kNFe, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    QString erro;
    QByteArray alterado = assinado;
    // Changes one digit inside the signed element and leaves the signature alone, so the digest is
    // what fails and the message names the element.
    alterado.replace("<cUF>35</cUF>", "<cUF>36</cUF>");
    EXPECT_FALSE(ssl.ValidarAssinatura(alterado, erro, QStringLiteral("infNFe")));
    EXPECT_EQ(erro, QStringLiteral("DigestValue não confere. Conteúdo de \"infNFe\" foi alterado"));

    // A valid signature by a certificate outside the trusted authorities says so.
    bool confiavel = true;
    // No authorities file was given to this signer. The flag starts as true, so finding it false
    // proves that the call wrote it, and the signature itself still counts as valid.
    EXPECT_TRUE(ssl.ValidarAssinatura(assinado, erro, QStringLiteral("infNFe"), {}, {}, &confiavel));
    EXPECT_FALSE(confiavel);
}

TEST(AssinaturaTest, AssinaturaAntigaSubstituidaEQuebrasDeLinha)
{
    Assinador ssl;
    QByteArray identado = kNFe;
    // Mixes both kinds of line break, inside and after the signed element, to show that they are
    // gone from the signed text and not merely tolerated.
    identado.replace("<ide>", "\r\n  <ide>\n    ").replace("</infNFe>", "\n</infNFe>\n");
    const QByteArray primeira = ssl.Assinar(identado, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    // Signs what is already signed. The old signature must be replaced, since a second one beside
    // it would leave two in the document.
    const QByteArray segunda = ssl.Assinar(primeira, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    // The space after the name keeps SignatureMethod and SignatureValue out of the count.
    EXPECT_EQ(segunda.count("<Signature "), 1);
    EXPECT_FALSE(segunda.contains('\n'));
    EXPECT_TRUE(xmlsecConfirma(segunda));

    // Another declared encoding: signed and returned without a declaration.
    QByteArray latin = kNFe;
    // Changes only the label while the bytes stay UTF-8, so just the start of the result is
    // checked here.
    latin.replace("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"");
    const QByteArray semDeclaracao = ssl.Assinar(latin, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    EXPECT_TRUE(semDeclaracao.startsWith("<NFe")) << semDeclaracao.left(60).toStdString();
}

TEST(AssinaturaTest, ValidacaoPorSchema)
{
    QTemporaryDir pasta;
    const QString xsd = pasta.filePath(QStringLiteral("a.xsd"));
    QFile f(xsd);
    f.open(QIODevice::WriteOnly);
    f.write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"a\" "
            "type=\"xs:int\"/></xs:schema>");
    // Closed before validation so that the library reads the whole schema.
    f.close();
    Assinador ssl;
    QString erro;
    EXPECT_TRUE(ssl.Validar("<a>12</a>", xsd, erro)) << erro.toStdString();
    // "doze" is not an integer. A document that breaks the schema gets a message starting with the
    // arrow, while a schema that cannot be compiled has a prefix of its own further down.
    EXPECT_FALSE(ssl.Validar("<a>doze</a>", xsd, erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral(" --> "))) << erro.toStdString();
    const QString ruim = pasta.filePath(QStringLiteral("ruim.xsd"));
    QFile r(ruim);
    r.open(QIODevice::WriteOnly);
    // xs:element has no attribute "nome", so the schema itself is wrong and even a good document
    // cannot be judged by it.
    r.write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element nome=\"a\"/></xs:schema>");
    r.close();
    EXPECT_FALSE(ssl.Validar("<a>12</a>", ruim, erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro: Schema inválido --> "))) << erro.toStdString();
    // A missing schema file is raised as an exception and not returned as false like the two cases
    // before it.
    EXPECT_THROW(ssl.Validar("<a/>", pasta.filePath(QStringLiteral("falta.xsd")), erro), EDfxDFeException);
}

// A schema rewritten, or one it includes, is what the next validation follows.
TEST(AssinaturaTest, ValidacaoSegueOSchemaAlterado)
{
    QTemporaryDir pasta;
    // ASSERT_TRUE leaves only the lambda, which for that reason returns nothing. The file is
    // closed on leaving it, so the next validation sees the new text.
    const auto gravar = [&](const char* nome, const QByteArray& texto) {
        QFile f(pasta.filePath(QLatin1String(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">" + texto + "</xs:schema>");
    };
    const QString xsd = pasta.filePath(QStringLiteral("a.xsd"));
    const auto tipo = [&](const QByteArray& t) { gravar("a.xsd", "<xs:element name=\"a\" type=\"" + t + "\"/>"); };
    Assinador ssl;
    QString erro;
    // Same path, same signer and same document; only the type in the file changes. The third round
    // returns to the first content, so the verdict has to turn twice.
    tipo("xs:int");
    EXPECT_FALSE(ssl.Validar("<a>doze</a>", xsd, erro));
    tipo("xs:string");
    EXPECT_TRUE(ssl.Validar("<a>doze</a>", xsd, erro)) << erro.toStdString();
    tipo("xs:int");
    EXPECT_FALSE(ssl.Validar("<a>doze</a>", xsd, erro));

    const QString principal = pasta.filePath(QStringLiteral("b.xsd"));
    gravar("b.xsd", "<xs:include schemaLocation=\"tipos.xsd\"/><xs:element name=\"b\" type=\"Tipo\"/>");
    // b.xsd is not touched again: from here on only the included file changes, and the verdict on
    // the main schema must follow it.
    gravar("tipos.xsd", "<xs:simpleType name=\"Tipo\"><xs:restriction base=\"xs:int\"/></xs:simpleType>");
    EXPECT_FALSE(ssl.Validar("<b>doze</b>", principal, erro));
    // "doze" has four characters and fits the limit of nine, so it is accepted once the type is a
    // string.
    gravar("tipos.xsd", "<xs:simpleType name=\"Tipo\"><xs:restriction base=\"xs:string\"><xs:maxLength value=\"9\"/>"
                        "</xs:restriction></xs:simpleType>");
    EXPECT_TRUE(ssl.Validar("<b>doze</b>", principal, erro)) << erro.toStdString();
}

// A schema imported from another folder that was missing when its importer was compiled, and one rewritten
// there later, are what the next validation follows.
TEST(AssinaturaTest, ValidacaoSegueOSchemaImportadoDeOutraPasta)
{
    QTemporaryDir pasta;
    // Writing a file does not create its folder, so it has to exist before the first write into
    // it.
    ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("comum")));
    // Takes the complete schema text, unlike the helper of the previous test, because the imported
    // schema declares a target namespace in its root tag.
    const auto gravar = [&](const QString& nome, const QByteArray& texto) {
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    };
    const auto importado = [&](const QByteArray& tipo) {
        gravar(QStringLiteral("comum/t.xsd"),
            "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:t\" "
            "elementFormDefault=\"qualified\"><xs:element name=\"x\" type=\""
                + tipo + "\"/></xs:schema>");
    };
    // The import is written while its target does not exist yet. processContents="strict" demands
    // a declaration for x, so the missing file shows up as an invalid document until t.xsd
    // appears.
    gravar(QStringLiteral("b.xsd"),
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:import namespace=\"urn:t\" "
        "schemaLocation=\"comum/t.xsd\"/><xs:element name=\"b\"><xs:complexType><xs:sequence>"
        "<xs:any namespace=\"urn:t\" processContents=\"strict\"/></xs:sequence></xs:complexType></xs:element>"
        "</xs:schema>");
    const QString principal = pasta.filePath(QStringLiteral("b.xsd"));
    const QByteArray documento = "<b><x xmlns=\"urn:t\">doze</x></b>";
    Assinador ssl;
    QString erro;
    EXPECT_FALSE(ssl.Validar(documento, principal, erro)) << "x is declared nowhere yet";
    // The importer stays as it was. First the missing file appears, then its type changes, and
    // each step must turn the verdict.
    importado("xs:string");
    EXPECT_TRUE(ssl.Validar(documento, principal, erro)) << erro.toStdString();
    importado("xs:int");
    EXPECT_FALSE(ssl.Validar(documento, principal, erro));
}

TEST(AssinaturaTest, ModeloEAjustesDoTextoAssinado)
{
    // Without an Id the Reference has an empty URI, which stands for the whole document. The third
    // argument is inserted as it is, right after xmlns, so it brings its own leading space.
    const QByteArray modelo
        = MontarElementoSignature({}, false, QStringLiteral(" Id=\"S1\""), {}, TSSLDgst::dgstSHA256).toUtf8();
    EXPECT_EQ(modelo,
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"S1\"><SignedInfo>"
        "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
        "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\" /><Reference URI=\"\">"
        "<Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
        "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
        "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\" /><DigestValue></DigestValue>"
        "</Reference></SignedInfo><SignatureValue></SignatureValue><KeyInfo></KeyInfo></Signature>");
    // Reads the method back from the template just built, so the writer and the reader of the
    // algorithm are tested against each other.
    EXPECT_EQ(TDFeSSLXmlSignClass::GetSignDigestAlgorithm(modelo), TSSLDgst::dgstSHA256);

    // An element without an Id gives an empty URI, whereas an Id whose value is not in quotes is
    // an error and is raised.
    EXPECT_EQ(EncontrarURI("<a><b>x</b></a>", QStringLiteral("a")), QString());
    EXPECT_THROW(EncontrarURI("<a Id=x>", QStringLiteral("a")), EDfxDFeException);

    const QByteArray cadeia
        = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<S><SignatureValue>AB\nCD</SignatureValue>"
          "<KeyInfo><X509Data><X509Certificate>RAIZ</X509Certificate>\r\n"
          "<X509Certificate>EMPRESA</X509Certificate></X509Data></KeyInfo></S>";
    // Of the two certificates only the last, EMPRESA, remains. The declaration and the line breaks
    // go as well, which joins "AB" and "CD" into "ABCD".
    EXPECT_EQ(TDFeSSLXmlSignClass::AjustarXMLAssinado(cadeia, {}),
        "<S><SignatureValue>ABCD</SignatureValue><KeyInfo><X509Data><X509Certificate>EMPRESA</X509Certificate>"
        "</X509Data></KeyInfo></S>");
}

} // namespace
} // namespace pellurix::dfe
