/*
 * Builds four service requests and a whole NF-e with the XML writer and checks the resulting texts
 * against XSD schemas kept in a folder. The fixture skips a test when that folder is not found, so
 * a machine without the schemas reports skips and not failures. Each message comes from its own
 * TGerador, driven by wGrupo and wCampo in document order, because the writer appends to
 * ArquivoFormatoXML as it is called. A message has to pass twice: ListaDeAlertas must be empty,
 * which is the writer's own opinion, and validarEsquema must return an empty string, which is the
 * schema's.
 */
#include "EsquemasTeste.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/core/texto/XmlDFe.h"
#include "dfe/core/xml/Gerador.h"
#include "shared/core/Decimal.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Messages built by the writer validate against the official schemas of the tax authorities.
namespace pellurix::dfe {
namespace {

using TipoXml = TTipoCampoXML;
// Written once as the default xmlns of each root element; the children carry no prefix and inherit
// it, so a schema would refuse the whole message if it were left out.
const QString kNamespace = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

using teste::pastaEsquemas;
using teste::validarEsquema;

class XmlEsquema : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so the bodies can use
    // the schema folder without checking for it again.
    void SetUp() override
    {
        if (pastaEsquemas().isEmpty())
            GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada (defina PELLURIX_ESQUEMAS)";
    }
};

// Digits only, because it goes into the access key as well as into the emit group. Its check
// digits (81) are right, as they must be: the writer raises an alert for a CNPJ whose check digits
// do not match.
const QString kCNPJ = QStringLiteral("11222333000181");

TEST_F(XmlEsquema, MensagensDosServicos)
{
    // The standard key holds only the year and month of the date, so the day given here has no
    // effect on it.
    const QString chave = GerarChaveAcesso(35, QDate(2024, 3, 1), kCNPJ, 1, 10, 1, -1, 55);
    TGerador status;
    // An opening group takes the tag name together with its attributes as ready text; the matching
    // close is the bare name after a slash. The writer is handed both halves, so each opening
    // needs its own closing call.
    status.wGrupo(QStringLiteral("consStatServ xmlns=\"%1\" versao=\"4.00\"").arg(kNamespace));
    status.wCampo(TipoXml::tcTexto, QStringLiteral("FP03"), QStringLiteral("tpAmb"), 1, 1, 1, 2);
    status.wCampo(TipoXml::tcInteiro, QStringLiteral("FP04"), QStringLiteral("cUF"), 2, 2, 1, 35);
    status.wCampo(TipoXml::tcTexto, QStringLiteral("FP05"), QStringLiteral("xServ"), 6, 6, 1, QStringLiteral("STATUS"));
    status.wGrupo(QStringLiteral("/consStatServ"));

    TGerador situacao;
    situacao.wGrupo(QStringLiteral("consSitNFe xmlns=\"%1\" versao=\"4.00\"").arg(kNamespace));
    situacao.wCampo(TipoXml::tcTexto, QStringLiteral("EP03"), QStringLiteral("tpAmb"), 1, 1, 1, 2);
    situacao.wCampo(TipoXml::tcTexto, QStringLiteral("EP04"), QStringLiteral("xServ"), 9, 9, 1, QStringLiteral("CONSULTAR"));
    // tcDigitos raises an alert if the text holds anything but digits, and 44 as both minimum and
    // maximum fixes the length of the key.
    situacao.wCampo(TipoXml::tcDigitos, QStringLiteral("EP05"), QStringLiteral("chNFe"), 44, 44, 1, chave);
    situacao.wGrupo(QStringLiteral("/consSitNFe"));

    TGerador cadastro;
    // XML names are case-sensitive: this root starts with a capital C, unlike the other three, and
    // has its own version number.
    cadastro.wGrupo(QStringLiteral("ConsCad xmlns=\"%1\" versao=\"2.00\"").arg(kNamespace));
    cadastro.wGrupo(QStringLiteral("infCons"));
    cadastro.wCampo(TipoXml::tcTexto, QStringLiteral("GP04"), QStringLiteral("xServ"), 8, 8, 1, QStringLiteral("CONS-CAD"));
    cadastro.wCampo(TipoXml::tcTexto, QStringLiteral("GP05"), QStringLiteral("UF"), 2, 2, 1, QStringLiteral("SP"));
    // The punctuation is stripped and the size picks the element: these 11 digits become
    // <CPF>52998224725</CPF>, while the 14 digits given to the distribution message below become a
    // <CNPJ>.
    cadastro.wCampoCNPJCPF(QStringLiteral("GP07"), QStringLiteral("GP08"), QStringLiteral("529.982.247-25"));
    cadastro.wGrupo(QStringLiteral("/infCons"));
    cadastro.wGrupo(QStringLiteral("/ConsCad"));

    TGerador distribuicao;
    distribuicao.wGrupo(QStringLiteral("distDFeInt xmlns=\"%1\" versao=\"1.01\"").arg(kNamespace));
    distribuicao.wCampo(TipoXml::tcTexto, QStringLiteral("A03"), QStringLiteral("tpAmb"), 1, 1, 1, 2);
    distribuicao.wCampo(TipoXml::tcInteiro, QStringLiteral("A04"), QStringLiteral("cUFAutor"), 2, 2, 1, 35);
    distribuicao.wCampoCNPJCPF(QStringLiteral("A05"), QStringLiteral("A06"), QStringLiteral("11.222.333/0001-81"));
    distribuicao.wGrupo(QStringLiteral("distNSU"));
    // The minimum size also pads: 1234 goes out as 000000000001234, the 15 digits that the empty
    // alert list requires.
    distribuicao.wCampo(TipoXml::tcInteiro64, QStringLiteral("A09"), QStringLiteral("ultNSU"), 15, 15, 1, 1234);
    distribuicao.wGrupo(QStringLiteral("/distNSU"));
    distribuicao.wGrupo(QStringLiteral("/distDFeInt"));

    // Pointers let one written message be checked against several schemas without building it
    // again; the writers outlive the array. The status and situation messages must satisfy both
    // schema folders, the other two are checked against one.
    const std::pair<const TGerador*, const char*> casos[]
        = { { &status, "PL_009_V4/consStatServ_v4.00.xsd" }, { &status, "PL_010/consStatServ_v4.00.xsd" },
              { &situacao, "PL_009_V4/consSitNFe_v4.00.xsd" }, { &situacao, "PL_010/consSitNFe_v4.00.xsd" },
              { &cadastro, "PL_009_V4/consCad_v2.00.xsd" }, { &distribuicao, "PL_009_V4/distDFeInt_v1.01.xsd" } };
    for (const auto& [g, esquema] : casos) {
        EXPECT_TRUE(g->ListaDeAlertas.isEmpty()) << g->ListaDeAlertas.join(u'\n').toStdString();
        // The validator's complaint is compared as text, so a failure prints its message, followed
        // by the XML that caused it.
        EXPECT_EQ(validarEsquema(g->ArquivoFormatoXML, QString::fromLatin1(esquema)), QString())
            << g->ArquivoFormatoXML.toStdString();
    }
}

// Carries an amount to the writer as an exact Decimal and not as a double, which can fall just
// below a rounding half: a double 1.005 is written as 1.00, the Decimal as 1.01.
QVariant valorDecimal(const char* texto)
{
    return QVariant::fromValue(Decimal::fromString(QString::fromLatin1(texto)));
}

// A whole NF-e with three items, written the way the document writer will write it; its signature is the
// empty template with placeholder values (the schema checks its form, not the cryptography).
QString notaFiscal(TGerador& g, bool identar)
{
    // The options have to be set before the first group, since text already written is not
    // formatted again.
    g.Opcoes.IdentarXML = identar;
    // Stands in for a line break inside a field: the CR LF in infCpl below comes out as a single
    // semicolon.
    g.Opcoes.QuebraLinha = QStringLiteral(";");
    // Groups that open like one of these entries are left out of the path shown in alerts, so that
    // a path starts at ide, det and the like.
    g.TagsForaDoNivel = QStringLiteral("|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|");
    // State 35, series 1, number 321, code 12345679 and model 55 are repeated in the ide group
    // below. Change them in both places, or the key no longer describes the note.
    const QString chave = GerarChaveAcesso(35, QDate(2024, 3, 1), kCNPJ, 1, 321, 1, 12345679, 55);
    g.wGrupo(QStringLiteral("NFe xmlns=\"%1\"").arg(kNamespace));
    // The Id is the letters NFe before the key; the signature at the end is built from the same
    // string, so that its reference points to this element.
    g.wGrupo(QStringLiteral("infNFe versao=\"4.00\" Id=\"NFe%1\"").arg(chave));
    g.wGrupo(QStringLiteral("ide"));
    g.wCampo(TipoXml::tcInteiro, QStringLiteral("B02"), QStringLiteral("cUF"), 2, 2, 1, 35);
    g.wCampo(TipoXml::tcInteiro, QStringLiteral("B03"), QStringLiteral("cNF"), 8, 8, 1, 12345679);
    g.wCampo(TipoXml::tcTexto, QStringLiteral("B04"), QStringLiteral("natOp"), 1, 60, 1,
        QStringLiteral("Venda de mercadoria à vista"));
    g.wCampo(TipoXml::tcInteiro, QStringLiteral("B06"), QStringLiteral("mod"), 2, 2, 1, 55);
    g.wCampo(TipoXml::tcInteiro, QStringLiteral("B07"), QStringLiteral("serie"), 1, 3, 1, 1);
    g.wCampo(TipoXml::tcInteiro, QStringLiteral("B08"), QStringLiteral("nNF"), 1, 9, 1, 321);
    g.wCampo(TipoXml::tcTexto, QStringLiteral("B09"), QStringLiteral("dhEmi"), 25, 25, 1,
        QStringLiteral("2024-03-15T08:05:09-03:00"));
    g.wCampo(TipoXml::tcInteiro, QStringLiteral("B11"), QStringLiteral("tpNF"), 1, 1, 1, 1);
    g.wCampo(TipoXml::tcInteiro, QStringLiteral("B11a"), QStringLiteral("idDest"), 1, 1, 1, 1);
    g.wCampo(TipoXml::tcInteiro, QStringLiteral("B12"), QStringLiteral("cMunFG"), 7, 7, 1, 3550308);
    g.wCampo(TipoXml::tcInteiro, QStringLiteral("B21"), QStringLiteral("tpImp"), 1, 1, 1, 1);
    g.wCampo(TipoXml::tcInteiro, QStringLiteral("B22"), QStringLiteral("tpEmis"), 1, 1, 1, 1);
    // The check digit is the last character of the key and is taken from it, so it follows when
    // the key data change.
    g.wCampo(TipoXml::tcInteiro, QStringLiteral("B23"), QStringLiteral("cDV"), 1, 1, 1, chave.right(1));
    g.wCampo(TipoXml::tcInteiro, QStringLiteral("B24"), QStringLiteral("tpAmb"), 1, 1, 1, 2);
    g.wCampo(TipoXml::tcInteiro, QStringLiteral("B25"), QStringLiteral("finNFe"), 1, 1, 1, 1);
    g.wCampo(TipoXml::tcInteiro, QStringLiteral("B25a"), QStringLiteral("indFinal"), 1, 1, 1, 1);
    g.wCampo(TipoXml::tcInteiro, QStringLiteral("B25b"), QStringLiteral("indPres"), 1, 1, 1, 1);
    g.wCampo(TipoXml::tcInteiro, QStringLiteral("B26"), QStringLiteral("procEmi"), 1, 1, 1, 0);
    g.wCampo(TipoXml::tcTexto, QStringLiteral("B27"), QStringLiteral("verProc"), 1, 20, 1, QStringLiteral("Pellurix 1.0"));
    g.wGrupo(QStringLiteral("/ide"));
    g.wGrupo(QStringLiteral("emit"));
    g.wCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), kCNPJ);
    g.wCampo(TipoXml::tcTexto, QStringLiteral("C03"), QStringLiteral("xNome"), 2, 60, 1,
        QStringLiteral("Padaria São João & Filhos Ltda"));
    g.wGrupo(QStringLiteral("enderEmit"));
    g.wCampo(TipoXml::tcTexto, QStringLiteral("C06"), QStringLiteral("xLgr"), 2, 60, 1, QStringLiteral("Rua da Conceição"));
    g.wCampo(TipoXml::tcTexto, QStringLiteral("C07"), QStringLiteral("nro"), 1, 60, 1, QStringLiteral("100"));
    g.wCampo(TipoXml::tcTexto, QStringLiteral("C09"), QStringLiteral("xBairro"), 2, 60, 1, QStringLiteral("Sé"));
    g.wCampo(TipoXml::tcInteiro, QStringLiteral("C10"), QStringLiteral("cMun"), 7, 7, 1, 3550308);
    g.wCampo(TipoXml::tcTexto, QStringLiteral("C11"), QStringLiteral("xMun"), 2, 60, 1, QStringLiteral("São Paulo"));
    g.wCampo(TipoXml::tcTexto, QStringLiteral("C12"), QStringLiteral("UF"), 2, 2, 1, QStringLiteral("SP"));
    // Given as text so that the leading zero stays. The field is optional (0 occurrences), but a
    // value that is present is written.
    g.wCampo(TipoXml::tcDigitos, QStringLiteral("C13"), QStringLiteral("CEP"), 8, 8, 0, QStringLiteral("01001000"));
    g.wGrupo(QStringLiteral("/enderEmit"));
    g.wCampo(TipoXml::tcTexto, QStringLiteral("C17"), QStringLiteral("IE"), 2, 14, 1, QStringLiteral("110042490114"));
    g.wCampo(TipoXml::tcInteiro, QStringLiteral("C21"), QStringLiteral("CRT"), 1, 1, 1, 1);
    g.wGrupo(QStringLiteral("/emit"));
    // The amounts agree with each other: 1.5 x 12.9 = 19.35 for an item, and three items make the
    // 58.05 of the totals.
    for (int item = 1; item <= 3; ++item) {
        g.wGrupo(QStringLiteral("det nItem=\"%1\"").arg(item));
        g.wGrupo(QStringLiteral("prod"));
        g.wCampo(TipoXml::tcTexto, QStringLiteral("I02"), QStringLiteral("cProd"), 1, 60, 1, QStringLiteral("P%1").arg(item));
        g.wCampo(TipoXml::tcTexto, QStringLiteral("I03"), QStringLiteral("cEAN"), 0, 14, 1, QStringLiteral("SEM GTIN"));
        g.wCampo(TipoXml::tcTexto, QStringLiteral("I04"), QStringLiteral("xProd"), 1, 120, 1,
            QStringLiteral("Pão francês nº %1").arg(item));
        g.wCampo(TipoXml::tcTexto, QStringLiteral("I05"), QStringLiteral("NCM"), 2, 8, 1, QStringLiteral("19059090"));
        g.wCampo(TipoXml::tcInteiro, QStringLiteral("I08"), QStringLiteral("CFOP"), 4, 4, 1, 5102);
        g.wCampo(TipoXml::tcTexto, QStringLiteral("I09"), QStringLiteral("uCom"), 1, 6, 1, QStringLiteral("KG"));
        g.wCampo(TipoXml::tcDec4, QStringLiteral("I10"), QStringLiteral("qCom"), 1, 15, 1, valorDecimal("1.5"));
        g.wCampo(TipoXml::tcDec10, QStringLiteral("I10a"), QStringLiteral("vUnCom"), 1, 21, 1, valorDecimal("12.9"));
        g.wCampo(TipoXml::tcDec2, QStringLiteral("I11"), QStringLiteral("vProd"), 1, 15, 1, valorDecimal("19.35"));
        g.wCampo(TipoXml::tcTexto, QStringLiteral("I12"), QStringLiteral("cEANTrib"), 0, 14, 1, QStringLiteral("SEM GTIN"));
        g.wCampo(TipoXml::tcTexto, QStringLiteral("I13"), QStringLiteral("uTrib"), 1, 6, 1, QStringLiteral("KG"));
        g.wCampo(TipoXml::tcDec4, QStringLiteral("I14"), QStringLiteral("qTrib"), 1, 15, 1, valorDecimal("1.5"));
        g.wCampo(TipoXml::tcDec10, QStringLiteral("I14a"), QStringLiteral("vUnTrib"), 1, 21, 1, valorDecimal("12.9"));
        // Optional and zero, so no element is written; the vFrete of the totals is mandatory and
        // appears as 0.00.
        g.wCampo(TipoXml::tcDec2, QStringLiteral("I15"), QStringLiteral("vFrete"), 1, 15, 0, 0);
        g.wCampo(TipoXml::tcInteiro, QStringLiteral("I17b"), QStringLiteral("indTot"), 1, 1, 1, 1);
        g.wGrupo(QStringLiteral("/prod"));
        g.wGrupo(QStringLiteral("imposto"));
        g.wGrupo(QStringLiteral("ICMS"));
        g.wGrupo(QStringLiteral("ICMSSN102"));
        g.wCampo(TipoXml::tcInteiro, QStringLiteral("N11"), QStringLiteral("orig"), 1, 1, 1, 0);
        g.wCampo(TipoXml::tcInteiro, QStringLiteral("N12a"), QStringLiteral("CSOSN"), 3, 3, 1, 102);
        g.wGrupo(QStringLiteral("/ICMSSN102"));
        g.wGrupo(QStringLiteral("/ICMS"));
        g.wGrupo(QStringLiteral("PIS"));
        g.wGrupo(QStringLiteral("PISNT"));
        g.wCampo(TipoXml::tcTexto, QStringLiteral("Q06"), QStringLiteral("CST"), 2, 2, 1, QStringLiteral("07"));
        g.wGrupo(QStringLiteral("/PISNT"));
        g.wGrupo(QStringLiteral("/PIS"));
        g.wGrupo(QStringLiteral("COFINS"));
        g.wGrupo(QStringLiteral("COFINSNT"));
        g.wCampo(TipoXml::tcTexto, QStringLiteral("S06"), QStringLiteral("CST"), 2, 2, 1, QStringLiteral("07"));
        g.wGrupo(QStringLiteral("/COFINSNT"));
        g.wGrupo(QStringLiteral("/COFINS"));
        g.wGrupo(QStringLiteral("/imposto"));
        g.wGrupo(QStringLiteral("/det"));
    }
    g.wGrupo(QStringLiteral("total"));
    g.wGrupo(QStringLiteral("ICMSTot"));
    // The schema takes these as a sequence, so the order of the names matters as much as their
    // presence.
    const char* totais[] = { "vBC", "vICMS", "vICMSDeson", "vFCP", "vBCST", "vST", "vFCPST", "vFCPSTRet", "vProd",
        "vFrete", "vSeg", "vDesc", "vII", "vIPI", "vIPIDevol", "vPIS", "vCOFINS", "vOutro", "vNF" };
    for (const char* t : totais) {
        // qstrcmp compares the characters; == on two char pointers would compare addresses. Only
        // these two totals are 58.05, the rest are written as 0.00 because one occurrence is
        // required.
        const bool valor = qstrcmp(t, "vProd") == 0 || qstrcmp(t, "vNF") == 0;
        g.wCampo(TipoXml::tcDec2, QStringLiteral("W"), QString::fromLatin1(t), 1, 15, 1, valor ? valorDecimal("58.05") : valorDecimal("0"));
    }
    g.wGrupo(QStringLiteral("/ICMSTot"));
    g.wGrupo(QStringLiteral("/total"));
    g.wGrupo(QStringLiteral("transp"));
    g.wCampo(TipoXml::tcInteiro, QStringLiteral("X02"), QStringLiteral("modFrete"), 1, 1, 1, 9);
    g.wGrupo(QStringLiteral("/transp"));
    g.wGrupo(QStringLiteral("pag"));
    g.wGrupo(QStringLiteral("detPag"));
    g.wCampo(TipoXml::tcTexto, QStringLiteral("YA02"), QStringLiteral("tPag"), 2, 2, 1, QStringLiteral("01"));
    // Paid 60 against a total of 58.05, which leaves the 1.95 of vTroco.
    g.wCampo(TipoXml::tcDec2, QStringLiteral("YA03"), QStringLiteral("vPag"), 1, 15, 1, valorDecimal("60"));
    g.wGrupo(QStringLiteral("/detPag"));
    g.wCampo(TipoXml::tcDec2, QStringLiteral("YA09"), QStringLiteral("vTroco"), 1, 15, 0, valorDecimal("1.95"));
    g.wGrupo(QStringLiteral("/pag"));
    g.wGrupo(QStringLiteral("infAdic"));
    g.wCampo(TipoXml::tcTexto, QStringLiteral("Z03"), QStringLiteral("infCpl"), 1, 5000, 0,
        QStringLiteral("Obrigado pela preferência!\r\nVolte sempre."));
    g.wGrupo(QStringLiteral("/infAdic"));
    g.wGrupo(QStringLiteral("/infNFe"));
    // Built once infNFe is closed, because Signature is its sibling inside NFe and not its child.
    QString assinatura = MontarElementoSignature(QStringLiteral("NFe") + chave, true, {}, {}, TSSLDgst::dgstSHA1);
    // AAAA is well-formed base64 (four characters for three bytes). The replacements look for the
    // exact empty elements; if the template wrote them another way, nothing would be replaced and
    // no error raised here.
    assinatura.replace(
        QStringLiteral("<DigestValue></DigestValue>"), QStringLiteral("<DigestValue>AAAA</DigestValue>"));
    assinatura.replace(
        QStringLiteral("<SignatureValue></SignatureValue>"), QStringLiteral("<SignatureValue>AAAA</SignatureValue>"));
    assinatura.replace(QStringLiteral("<X509Certificate></X509Certificate>"),
        QStringLiteral("<X509Certificate>AAAA</X509Certificate>"));
    // The signature is markup already, so it is appended as it stands and not escaped like a field
    // value.
    g.wTexto(assinatura);
    g.wGrupo(QStringLiteral("/NFe"));
    // The caller gets the text and still holds the writer, whose alerts it checks next.
    return g.ArquivoFormatoXML;
}

TEST_F(XmlEsquema, NotaFiscalCompleta)
{
    // The same note is written compact and indented, since the white space between elements must
    // not change its validity. Each round needs a new writer, or the second note would follow the
    // first in the same text.
    for (const bool identar : { false, true }) {
        TGerador g;
        const QString xml = notaFiscal(g, identar);
        EXPECT_TRUE(g.ListaDeAlertas.isEmpty()) << g.ListaDeAlertas.join(u'\n').toStdString();
        for (const char* esquema : { "PL_009_V4/nfe_v4.00.xsd", "PL_010/nfe_v4.00.xsd" })
            EXPECT_EQ(validarEsquema(xml, QString::fromLatin1(esquema)), QString()) << esquema << "\n"
                                                                                    << xml.toStdString();
        // Accents are removed and the ampersand is escaped, in that field as in any other text
        // field with the default options.
        EXPECT_TRUE(xml.contains(QStringLiteral("<xNome>Padaria Sao Joao &amp; Filhos Ltda</xNome>")));
        EXPECT_TRUE(xml.contains(QStringLiteral("<infCpl>Obrigado pela preferencia!;Volte sempre.</infCpl>")));
        // cUF lies inside NFe, infNFe and ide, three levels of three spaces each, hence the nine
        // spaces. Comparing with identar also proves that the compact note has no such line.
        EXPECT_EQ(identar, xml.contains(QStringLiteral("\r\n         <cUF>35</cUF>\r\n")));
    }
    // A field the schema refuses is caught: the check is not a formality.
    TGerador g;
    // 99 has the right size and form but is not in the schema's list of state codes. Had the
    // replacement found nothing, the note would stay valid and the check below would fail, so this
    // cannot pass by accident.
    const QString xml = notaFiscal(g, false).replace(QStringLiteral("<cUF>35</cUF>"), QStringLiteral("<cUF>99</cUF>"));
    EXPECT_NE(validarEsquema(xml, QStringLiteral("PL_009_V4/nfe_v4.00.xsd")), QString());
}

} // namespace
} // namespace pellurix::dfe
