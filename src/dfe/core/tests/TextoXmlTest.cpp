/*
 * Checks the text side of the DF-e XML code: cleaning free text for a tag, stripping accents,
 * decoding entities, building the signature template, finding a signature's URI, cutting a group
 * out of a document and hashing the CSRT. The tests are independent of one another and call free
 * functions with literal inputs, so no state passes between them. Two of them check a function
 * against a second route to the same answer: RemoverAcentos against a Unicode decomposition done
 * here, and AnexarTextoLimpoXML against LimparTextoXML.
 */
#include "dfe/core/texto/TextoXML.h"

#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/XmlDFe.h"

#include <gtest/gtest.h>

namespace pellurix::dfe {
namespace {

TEST(TextoXml, LimparTexto)
{
    // The fields follow the argument order of LimparTextoXML, the expected text last. With espacos
    // set, the ends are trimmed and runs of blanks become one; with acentos set, "São" becomes
    // "Sao"; quebra replaces a line break, and "\r\n" counts as one break, so "linha 1\r\nlinha 2"
    // gives a single ";".
    const struct {
        bool espacos;
        const char16_t* texto;
        bool acentos;
        const char16_t* quebra;
        const char16_t* esperado;
    } casos[] = {
        { true, u" São  Paulo & Cia ", true, u"", u"Sao Paulo &amp; Cia" },
        { false, u"São  Paulo", false, u"", u"São  Paulo" },
        { false, u"<a href='x'>\"q\"</a>", false, u"", u"&lt;a href=&#39;x&#39;&gt;&quot;q&quot;&lt;/a&gt;" },
        { true, u"linha 1\r\nlinha 2\rlinha 3\nfim", true, u";", u"linha 1;linha 2;linha 3;fim" },
        { true, u"a\r\nb", true, u"", u"ab" },
        { true, u"\r\nsegunda  linha\n", true, u";", u";segunda linha;" }, // breaks at the ends survive the trim
        { true, u" \r\n ", true, u";", u"" },
        { true, u"Ação nº 5 ½ – ok", true, u"", u"Acao no 5 ok" }, // the dash and the fraction become blanks
    };
    for (const auto& c : casos)
        EXPECT_EQ(LimparTextoXML(c.espacos, QString::fromUtf16(c.texto), c.acentos, QString::fromUtf16(c.quebra)),
            QString::fromUtf16(c.esperado))
            << QString::fromUtf16(c.texto).toStdString();
}

// Each character is decomposed once and the answer kept: every unit of the BMP must come out as the
// decomposition of that very character says, whichever was met first.
TEST(TextoXml, RemoverAcentosDeCadaCaractere)
{
    // The reference answer for one UTF-16 unit: printable ASCII, backspace, LF and CR pass
    // unchanged, and the rest must reduce to one printable ASCII character or become a blank.
    const auto decomposto = [](char16_t u) {
        const auto passa = [](char16_t c) { return (c >= 32 && c <= 126) || c == 8 || c == 10 || c == 13; };
        if (passa(u))
            return u;
        // Compatibility decomposition, not just the canonical one, is what turns "ª" into "a". "Ç"
        // splits into "C" plus a cedilla, and dropping the combining mark leaves "C"; "½" splits
        // into three characters and so ends as a blank.
        QString base;
        for (const QChar d : QString(QChar(u)).normalized(QString::NormalizationForm_KD))
            if (d.category() != QChar::Mark_NonSpacing && d.category() != QChar::Mark_SpacingCombining)
                base.append(d);
        return base.size() == 1 && passa(base[0].unicode()) && base[0].unicode() >= 32 ? base[0].unicode() : u' ';
    };
    QString todos;
    // The counter is an int because an unsigned 16-bit one would wrap from 0 to 0xFFFF and never
    // end the loop. Going down also means that 0xDBFF is never followed by 0xDC00, so no two
    // neighbours form a surrogate pair.
    for (int u = 0xFFFF; u >= 0; --u) // backwards: the cache fills in another order than a text would
        todos.append(QChar(char16_t(u)));
    const QString semAcentos = RemoverAcentos(todos);
    // The comparison below goes index by index, so it needs one output unit for each input unit.
    ASSERT_EQ(semAcentos.size(), todos.size());
    // Mismatches are counted so that a broken rule gives one failure instead of up to 65536.
    int diferentes = 0;
    for (qsizetype i = 0; i < todos.size(); ++i)
        diferentes += semAcentos[i].unicode() != decomposto(todos[i].unicode());
    EXPECT_EQ(diferentes, 0);
    // The six blanks at the end are the three of the input plus one each for "½", "€" and the
    // no-break space.
    EXPECT_EQ(RemoverAcentos(QStringLiteral("ÁÉÍÓÚ áéíóú ÂÊÔ âêô ÃÕ ãõ Çç ªº Ñ ü ½ € \u00a0")),
        QStringLiteral("AEIOU aeiou AEO aeo AO ao Cc ao N u      "));
}

// Cleaned into the end of a document under way, the text comes out as cleaned on its own, and what
// was written before it is untouched.
TEST(TextoXml, AnexarTextoLimpo)
{
    for (const char16_t* texto : { u"  São  Paulo & Cia  ", u" \r\n ", u"\u00a0x\u00a0", u"", u"a\r\nb\rc\n" }) {
        // The destination ends in a blank on purpose: a trim that reached back past the point
        // where the appended text starts would eat it.
        QString destino = QStringLiteral("<x> ");
        AnexarTextoLimpoXML(destino, true, QString::fromUtf16(texto), true, QStringLiteral(";"));
        EXPECT_EQ(destino,
            QStringLiteral("<x> ") + LimparTextoXML(true, QString::fromUtf16(texto), true, QStringLiteral(";")));
    }
}

TEST(TextoXml, DecodificarTexto)
{
    // "&#x4142;" is read as the bytes 41 and 42, hence "AB" and not one character. "&amp;lt;" is
    // decoded once, giving "&lt;" and not "<". Inside CDATA nothing is decoded, and an unfinished
    // "&#x41" at the end still counts.
    const std::pair<const char*, const char*> casos[] = {
        { "&#x41;&#x42;", "AB" },
        { "&#x4142;", "AB" },
        { " <![CDATA[ <b>&amp;</b> ]]> ", "<b>&amp;</b>" },
        { "&amp;lt;", "&lt;" },
        { "a &lt; b &gt; c &quot;d&quot; &#39;e&#39;", "a < b > c \"d\" 'e'" },
        { "&#xZZ;fim", "ZZfim" },
        { "antes &#x41", "antes A" },
        { "R&D", "R&D" },
    };
    for (const auto& [entrada, esperado] : casos)
        EXPECT_EQ(DecodificarTextoXML(QString::fromLatin1(entrada)), QString::fromLatin1(esperado)) << entrada;
}

TEST(TextoXml, ModeloDeAssinatura)
{
    EXPECT_EQ(MontarElementoSignature(QStringLiteral("NFe123"), true, QString(), QString(), TSSLDgst::dgstSHA1),
        QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
                       "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
                       "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
                       "<Reference URI=\"#NFe123\"><Transforms>"
                       "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
                       "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
                       "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" />"
                       "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
                       "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>"));
    // The two attribute texts bring their own leading blank, since they are pasted straight after
    // what precedes them in the tag. An empty URI stays empty, without the "#" put before "NFe123"
    // above, and false leaves KeyInfo without X509Data.
    const QString sha256 = MontarElementoSignature(
        QString(), false, QStringLiteral(" Id=\"A\""), QStringLiteral(" Id=\"V\""), TSSLDgst::dgstSHA256);
    EXPECT_TRUE(sha256.contains(QStringLiteral("<Reference URI=\"\">")));
    EXPECT_TRUE(sha256.contains(QStringLiteral("xmldsig-more#rsa-sha256")));
    EXPECT_TRUE(sha256.contains(QStringLiteral("xmlenc#sha256")));
    EXPECT_TRUE(sha256.startsWith(QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"A\">")));
    EXPECT_TRUE(sha256.contains(QStringLiteral("<SignatureValue Id=\"V\"></SignatureValue><KeyInfo></KeyInfo>")));
    // The tag is found whatever its case.
    EXPECT_TRUE(XmlEstaAssinado(QStringLiteral("<a><SIGNATURE/></a>")));
    EXPECT_FALSE(XmlEstaAssinado(QStringLiteral("<a/>")));
}

TEST(TextoXml, EncontrarURI)
{
    const QString xml
        = QStringLiteral("<NFe><infNFe versao=\"4.00\" Id=\"NFe35\"><ide/></infNFe><evento Id=\"ID2\"/></NFe>");
    EXPECT_EQ(EncontrarURI(xml), QStringLiteral("NFe35"));
    EXPECT_EQ(EncontrarURI(xml, QStringLiteral("evento")), QStringLiteral("ID2"));
    EXPECT_EQ(EncontrarURI(xml, QString(), QStringLiteral("versao")), QStringLiteral("4.00"));
    // An attribute that is absent gives an empty result, while one that is present but badly
    // quoted throws, as the next two cases show.
    EXPECT_EQ(EncontrarURI(QStringLiteral("<a b=\"1\"/>")), QString());
    try {
        EncontrarURI(QStringLiteral("<a Id=x/>"));
        FAIL();
    } catch (const EDfxDFeException& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
    }
    EXPECT_THROW(EncontrarURI(QStringLiteral("<a Id=\"x/>")), EDfxDFeException);
}

TEST(TextoXml, ExtrairGrupo)
{
    const QString ns = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
    const QString decl = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    // The XML declaration of the outer document is carried over to the extracted group.
    EXPECT_EQ(ExtrairGrupoXML(decl + QStringLiteral("<r><NFe xmlns=\"") + ns + QStringLiteral("\"><a>1</a></NFe></r>"),
                  QStringLiteral("NFe"), ns),
        decl + QStringLiteral("<NFe xmlns=\"") + ns + QStringLiteral("\"><a>1</a></NFe>"));
    // The group is found despite its prefix and lower case, then rebuilt under the name and
    // namespace asked for: "ns2:" and the versao attribute are gone.
    EXPECT_EQ(
        ExtrairGrupoXML(QStringLiteral("<r><ns2:nfe versao=\"4\"><a>1</a></ns2:nfe></r>"), QStringLiteral("NFe"), ns),
        QStringLiteral("<NFe xmlns=\"") + ns + QStringLiteral("\"><a>1</a></NFe>"));
    EXPECT_EQ(ExtrairGrupoXML(QStringLiteral("<r/>"), QStringLiteral("NFe"), ns), QString());
}

TEST(TextoXml, HashCSRT)
{
    // SHA-1 of the CSRT followed by the key, in Base64 (computed apart).
    EXPECT_EQ(CalcularHashCSRT(QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"),
                  QStringLiteral("35131200000065999908550010000273561964324170")),
        QStringLiteral("yZoWxC7O5CsHKbmFLxOXXixeV+w="));
}

} // namespace
} // namespace pellurix::dfe
