/*
 * Covers the XML document model, the conversion of typed values and the writer and reader built on
 * both. The first tests work on nodes and serialization, the next on ObterConteudoTag and the text
 * helpers, and the last on AddNode with its alerts. The final test joins them: a writer builds a
 * document from typed values, its text is parsed again, and the values read must equal those
 * written.
 */
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/xml/XmlBase.h"
#include "dfe/core/xml/XmlDocument.h"
#include "dfe/core/xml/XmlWriter.h"
#include "shared/core/Decimal.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace pellurix::dfe {
namespace {

TEST(XmlDocumento, PrefixosENomes)
{
    TDfxXmlDocument doc;
    doc.LoadFromXml(
        QStringLiteral("<ns2:retConsStatServ xmlns:ns2=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                       "<ns2:cStat>107</ns2:cStat><ns2:xMotivo>Serviço em Operação</ns2:xMotivo>"
                       "<ns2:obs>a</ns2:obs><ns2:obs>b</ns2:obs></ns2:retConsStatServ>"));
    const TDfxXmlNode* raiz = doc.DocElement();
    ASSERT_NE(raiz, nullptr);
    // The name of a parsed element comes without its prefix, which is kept with the namespace.
    EXPECT_EQ(raiz->Name(), QStringLiteral("retConsStatServ"));
    EXPECT_EQ(raiz->Children().Find(QStringLiteral("cStat")), raiz->Children().FindNode(QStringLiteral("cStat")));
    EXPECT_EQ(raiz->Children().FindNode(QStringLiteral("xMotivo"))->Content(), QStringLiteral("Serviço em Operação"));
    EXPECT_EQ(raiz->Children().FindAllNodes(QStringLiteral("obs")).size(), 2u);
    // The xmlns:ns2 declaration is listed among the namespaces.
    EXPECT_EQ(raiz->Namespaces().Count(), 1);
    EXPECT_EQ(raiz->Namespaces().Items(0)->Prefix(), QStringLiteral("ns2"));
    EXPECT_EQ(
        ObterConteudoAtributo(raiz->Attributes().FindAttribute(QStringLiteral("versao"))), QStringLiteral("4.00"));
    // Attribute names are matched by case, and a missing one gives a null pointer.
    EXPECT_EQ(raiz->Attributes().FindAttribute(QStringLiteral("Versao")), nullptr);

    // For an element added by hand the prefix stays part of the name. Find compares the whole name
    // and misses it, while FindNode ignores the prefix; use FindNode where both kinds of node can
    // turn up.
    TDfxXmlNode* assinatura = doc.DocElement()->AddChild(QStringLiteral("ds:Signature"));
    EXPECT_EQ(assinatura->Name(), QStringLiteral("ds:Signature"));
    EXPECT_EQ(raiz->Children().Find(QStringLiteral("Signature")), nullptr);
    EXPECT_EQ(raiz->Children().FindNode(QStringLiteral("Signature")), assinatura);
}

TEST(XmlDocumento, ConteudoTextoECDATA)
{
    TDfxXmlDocument doc(QStringLiteral("raiz"));
    TDfxXmlNode* x = doc.DocElement()->AddChild(QStringLiteral("x"));
    // setContent takes text already escaped as XML. Content() gives it back decoded, and
    // OuterXml() escapes it again, so "&amp;" makes the round trip without being doubled.
    x->setContent(QStringLiteral("São &amp; Cia"));
    // The text itself doesn't count as a child.
    EXPECT_EQ(x->Children().Count(), 0);
    EXPECT_EQ(x->Content(), QStringLiteral("São & Cia"));
    EXPECT_EQ(x->OuterXml(), QStringLiteral("<x>São &amp; Cia</x>"));

    TDfxXmlNode* c = doc.DocElement()->AddChild(QStringLiteral("c"));
    // The section is kept as CDATA: its "<a>" doesn't become a child element, and the "&" below
    // stays unescaped.
    c->setContent(QStringLiteral("<![CDATA[<a>1</a>]]>"));
    EXPECT_EQ(c->OuterXml(), QStringLiteral("<c><![CDATA[<a>1</a>]]></c>"));
    c->setContent(QStringLiteral("<![CDATA[b & c]]>"));
    EXPECT_EQ(c->OuterXml(), QStringLiteral("<c><![CDATA[b & c]]></c>"));

    // Plain content replaces child elements; their wrappers go with them.
    TDfxXmlNode* pai = doc.DocElement()->AddChild(QStringLiteral("pai"));
    pai->AddChild(QStringLiteral("filho"))->setContent(QStringLiteral("1"));
    pai->setContent(QStringLiteral("texto"));
    EXPECT_EQ(pai->Children().Count(), 0);
    EXPECT_EQ(pai->OuterXml(), QStringLiteral("<pai>texto</pai>"));

    // Setting the same name again replaces the value, so the count stays at 1. Unlike setContent,
    // SetAttribute takes the text unescaped, "&" included.
    pai->SetAttribute(QStringLiteral("a"), QStringLiteral("1"));
    pai->SetAttribute(QStringLiteral("a"), QStringLiteral("2 & 3"));
    EXPECT_EQ(pai->Attributes().Count(), 1);
    EXPECT_EQ(pai->Attributes().Items(0)->Content(), QStringLiteral("2 & 3"));
}

TEST(XmlDocumento, SerializacaoENamespaces)
{
    TDfxXmlDocument assinatura(QStringLiteral("Signature"), QStringLiteral("http://www.w3.org/2000/09/xmldsig#"));
    // The child is written without an xmlns of its own, under the default namespace its parent
    // declares.
    assinatura.DocElement()->AddChild(QStringLiteral("SignedInfo"));
    EXPECT_EQ(assinatura.Xml(),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">\n"
                       "  <SignedInfo/>\n</Signature>\n"));
    // Assigning the options replaces the defaults, so the indentation goes as well as the
    // declaration. The line break at the end remains.
    assinatura.SaveOptions = xsoNoDecl | xsoNoEmptyTags;
    EXPECT_EQ(assinatura.Xml(),
        QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"
                       "<SignedInfo></SignedInfo></Signature>\n"));
    EXPECT_THROW(assinatura.DocElement()->SetNamespace(QStringLiteral("  ")), EDfxXmlException);

    TDfxXmlDocument doc;
    // A document built without a root name has no element until something is loaded or set, so
    // callers must check for null.
    EXPECT_EQ(doc.DocElement(), nullptr);
    // After the failed load the same object is used again below.
    EXPECT_THROW(doc.LoadFromXml(QStringLiteral("<a><b></a>")), EDfxXmlException);
    // An external entity of an answer is neither fetched nor expanded.
    doc.LoadFromXml(QStringLiteral("<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><a>&e;</a>"));
    EXPECT_EQ(doc.DocElement()->Content(), QString());
}

TEST(XmlBase, ConteudoTipado)
{
    using K = TDfxTipoCampo;
    // The expected side is a QVariant so that one table can hold numbers, dates and booleans. In
    // "1.234,5" the dot groups thousands and the comma is the decimal mark. Offset and fraction of
    // a second are dropped without conversion: 08:05:09-03:00 stays 08:05:09. A month without a
    // day becomes its first day, and an all-zero date an invalid QDateTime. "TRUE" counts in
    // capitals too, "sim" is false, and "abc" read as a decimal gives zero.
    const struct {
        const char* conteudo;
        K tipo;
        QVariant esperado;
    } casos[] = {
        { "-5", K::txInteiro, 5 },
        { "", K::txInteiro, 0 },
        { "12345678901234", K::txInteiro64, Q_INT64_C(12345678901234) },
        { "1.234,5", K::txDec2, QVariant::fromValue(Decimal::fromString(u"1234.5")) },
        { "abc", K::txDec2, QVariant::fromValue(Decimal()) },
        { "2024-03-15T08:05:09-03:00", K::txDataHora, QDateTime(QDate(2024, 3, 15), QTime(8, 5, 9)) },
        { "2024-03-15T08:05:09.123Z", K::txDataHora, QDateTime(QDate(2024, 3, 15), QTime(8, 5, 9)) },
        { "2024-03-15", K::txData, QDateTime(QDate(2024, 3, 15), QTime(0, 0)) },
        { "20240315", K::txDataCompacta, QDateTime(QDate(2024, 3, 15), QTime(0, 0)) },
        { "202403", K::txData, QDateTime(QDate(2024, 3, 1), QTime(0, 0)) },
        { "03/2024", K::txDataLeitura, QDateTime(QDate(2024, 3, 1), QTime(0, 0)) },
        { "15/03/2024 10:00", K::txDataBR, QDateTime(QDate(2024, 3, 15), QTime(10, 0)) },
        { "03/15/2024", K::txDataMesDiaAno, QDateTime(QDate(2024, 3, 15), QTime(0, 0)) },
        { "0000-00-00", K::txData, QDateTime() },
        { "08:05", K::txHora, QTime(8, 5) },
        { "080509", K::txHoraCompacta, QTime(8, 5, 9) },
        { "TRUE", K::txLogico, true },
        { "sim", K::txLogico, false },
        { " texto ", K::txTextoBruto, QStringLiteral("texto") },
    };
    for (const auto& c : casos) {
        TDfxXmlDocument doc(QStringLiteral("v"));
        doc.DocElement()->setContent(QString::fromLatin1(c.conteudo));
        EXPECT_EQ(ObterConteudoTag(doc.DocElement(), c.tipo), c.esperado) << c.conteudo;
    }
    // A missing tag reads as the empty value of its type, so optional tags need no check by the
    // caller.
    EXPECT_EQ(ObterConteudoTag(nullptr, K::txTexto), QString());
    EXPECT_EQ(ObterConteudoTag(nullptr, K::txDec2).value<Decimal>(), Decimal());
    TDfxXmlDocument doc(QStringLiteral("v"));
    doc.DocElement()->setContent(QStringLiteral("xx:10"));
    // A malformed time throws, unlike the malformed decimal in the table, which becomes zero.
    EXPECT_THROW(ObterConteudoTag(doc.DocElement(), K::txHora), EDfxDFeException);
}

TEST(XmlBase, FuncoesDeTexto)
{
    // With the first argument false the ends are still trimmed, but the double blank inside stays.
    EXPECT_EQ(FiltrarTextoXML(false, QStringLiteral("  a  <b>  "), false), QStringLiteral("a  &lt;b&gt;"));
    EXPECT_EQ(RemoverIdentacao(QStringLiteral("<a>\r\n   <b>1</b>\n</a>")), QStringLiteral("<a><b>1</b></a>"));
    EXPECT_EQ(EscaparMenorMaior(QStringLiteral("<a>")), QStringLiteral("&lt;a&gt;"));
    // "&amp;" is left alone; reverting it as well could turn escaped text into new markup.
    EXPECT_EQ(ReverterEscapes(QStringLiteral("&lt;a x=&quot;1&quot;&gt;&amp;")), QStringLiteral("<a x=\"1\">&amp;"));
    EXPECT_EQ(RemoverCDATA(IncluirCDATA(QStringLiteral("x"))), QStringLiteral("x"));
    // "ns2:" and "tc:" go from the element names, while "ds:", the usual prefix of the XML
    // signature, stays on both the element and the attribute.
    EXPECT_EQ(RemoverPrefixosDesnecessarios(QStringLiteral("<ns2:a ds:x=\"1\"><tc:b/><ds:c/></ns2:a>")),
        QStringLiteral("<a ds:x=\"1\"><b/><ds:c/></a>"));
    // The line break, the tab, the doubly escaped "<" and ">" and the "&#xD;" vanish, and "<br>"
    // becomes ";".
    EXPECT_EQ(NormatizarXmlRetorno(QStringLiteral("<a>\r\n\tx&amp;lt;y&amp;gt;<br>z&#xD;</a>")),
        QStringLiteral("<a>xy;z</a>"));
    EXPECT_EQ(AjustarTextoBooleano(QStringLiteral("tRuE")), QStringLiteral("True"));
    // "1" is not taken as true.
    EXPECT_EQ(AjustarTextoBooleano(QStringLiteral("1")), QStringLiteral("False"));
    EXPECT_EQ(StrToTipoAmbiente(QStringLiteral("2")), TDfxTipoAmbiente::taHomologacao);
    EXPECT_EQ(TipoAmbienteToStr(TDfxTipoAmbiente::taProducao), QStringLiteral("1"));
    try {
        StrToTipoAmbiente(QStringLiteral("3"));
        FAIL();
    } catch (const EDfxDFeException& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Valor string inválido para TDfxTipoAmbiente: 3"));
    }
}

// The smallest concrete writer, there so that the tests can call AddNode and its relatives.
// GerarXml builds nothing and just tells whether alerts are pending.
class EscritorTeste : public TDfxXmlWriter {
public:
    EscritorTeste()
        : TDfxXmlWriter(std::make_unique<TDfxXmlWriterOptions>())
    {
    }
    bool GerarXml() override { return ListaDeAlertas.isEmpty(); }
    QString ObterNomeArquivo() override { return QStringLiteral("teste.xml"); }
};

// Arquivo holds the XML text itself, not a path. Malformed text leaves LerXml by the exception of
// LoadFromXml, so it never returns false.
class LeitorTeste : public TDfxXmlReader {
public:
    bool LerXml() override
    {
        Document = std::make_unique<TDfxXmlDocument>();
        Document->LoadFromXml(Arquivo);
        return true;
    }
};

TEST(XmlWriter, Campos)
{
    using K = TDfxTipoCampo;
    EscritorTeste w;
    // The numbers are the minimum size, the maximum size and the occurrence. With -1 the field is
    // skipped before the size check: the text has 11 characters for a maximum of 5, yet no alert
    // appears.
    EXPECT_EQ(w.AddNode(K::txTexto, QStringLiteral("1"), QStringLiteral("a"), 1, 5, -1, QStringLiteral("muito longo")),
        nullptr);
    EXPECT_TRUE(w.ListaDeAlertas.isEmpty());
    // A required zero is written as "0.00", an optional one is left out and gives null.
    EXPECT_EQ(w.AddNode(K::txDec2, QStringLiteral("2"), QStringLiteral("v"), 1, 15, 1, 0)->OuterXml(),
        QStringLiteral("<v>0.00</v>"));
    EXPECT_EQ(w.AddNode(K::txDec2, QStringLiteral("2"), QStringLiteral("v"), 1, 15, 0, 0), nullptr);
    EXPECT_EQ(w.AddNodeCNPJCPF(QStringLiteral("3"), QStringLiteral("4"), QString(), false), nullptr);
    EXPECT_TRUE(w.ListaDeAlertas.isEmpty());
    // Thirteen digits fit neither a CPF of 11 nor a CNPJ of 14. The tag is written all the same,
    // and the problem shows in the alerts.
    EXPECT_EQ(w.AddNodeCNPJCPF(QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("1234567890123"), true, false)
                  ->OuterXml(),
        QStringLiteral("<CNPJ>1234567890123</CNPJ>"));
    // An ASSERT, because the next line reads the second alert by its index.
    ASSERT_EQ(w.ListaDeAlertas.size(), 2);
    EXPECT_EQ(w.ListaDeAlertas[1], QStringLiteral("TAG:%TAGNIVEL% ID:3-4/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido."));
    EXPECT_EQ(
        w.AddNode(K::txTexto, QStringLiteral("5"), QStringLiteral("a"), 2, 60, 1, QStringLiteral("x"))->OuterXml(),
        QStringLiteral("<a>x</a>")); // one character passes the minimum here
    EXPECT_EQ(w.ListaDeAlertas.size(), 2);

    // Validation alone: the empty required field adds the third alert but yields no node.
    w.Opcoes().SomenteValidar = true;
    EXPECT_EQ(w.AddNode(K::txTexto, QStringLiteral("6"), QStringLiteral("a"), 1, 60, 1, QString()), nullptr);
    EXPECT_EQ(w.ListaDeAlertas.size(), 3);
    EXPECT_FALSE(w.GerarXml());
}

TEST(XmlWriter, DocumentoIdaEVolta)
{
    using K = TDfxTipoCampo;
    EscritorTeste w;
    w.Prefixo = QStringLiteral("nfse");
    // Kept on, it would turn "Manutenção" into "Manutencao", and the comparison after reading
    // would fail.
    w.Opcoes().RetirarAcentos = false;
    w.Document().SetDocElement(w.CreateElement(
        QStringLiteral("Rps"), QStringLiteral("http://www.abrasf.org.br/nfse.xsd"), QStringLiteral("nfse")));
    TDfxXmlNode* rps = w.Document().DocElement();
    const QDateTime momento(QDate(2024, 3, 15), QTime(8, 5, 9));
    // The double blank becomes one, the line break becomes ";" and "&" is escaped, so what is read
    // back is "Manutenção & reparo;de bomba" and not the text given here.
    rps->AppendChild(w.AddNode(K::txTexto, {}, QStringLiteral("Discriminacao"), 1, 2000, 1,
        QStringLiteral("Manutenção  &  reparo\nde bomba")));
    // A minimum of 5 on a two-digit number raises no alert and doesn't change the value read back.
    rps->AppendChild(w.AddNode(K::txInteiro, {}, QStringLiteral("Numero"), 5, 15, 1, 42));
    rps->AppendChild(w.AddNode(
        K::txDec2, {}, QStringLiteral("ValorServicos"), 1, 15, 1, QVariant::fromValue(Decimal::fromString(u"1500.5"))));
    rps->AppendChild(w.AddNode(
        K::txDec4, {}, QStringLiteral("Aliquota"), 1, 15, 1, QVariant::fromValue(Decimal::fromString(u"0.025"))));
    rps->AppendChild(w.AddNode(K::txDataHora, {}, QStringLiteral("DataEmissao"), 19, 19, 1, momento));
    rps->AppendChild(w.AddNode(K::txDataCompacta, {}, QStringLiteral("Competencia"), 8, 8, 1, momento.date()));
    rps->AppendChild(w.AddNode(K::txLogico, {}, QStringLiteral("Optante"), 4, 5, 1, false));
    // Required with a minimum of zero, so it is written as an empty tag without an alert.
    rps->AppendChild(w.AddNode(K::txTexto, {}, QStringLiteral("Vazio"), 0, 5, 1, QString()));
    // Optional and empty, so AddNode gives null; AppendChild has to accept that and add nothing.
    rps->AppendChild(w.AddNode(K::txTexto, {}, QStringLiteral("Opcional"), 0, 5, 0, QString()));
    // The attribute comes as loose text: "tipo = 2" is written as tipo="2", without the blanks and
    // with quotes.
    rps->AppendChild(w.AddNode(
        K::txTexto, {}, QStringLiteral("Codigo"), 1, 5, 1, QStringLiteral("7"), {}, true, QStringLiteral("tipo = 2")));
    TDfxXmlNode* tomador = rps->AppendChild(w.CreateElement(QStringLiteral("Tomador")));
    // The punctuation is stripped and 11 digits remain, which makes it a CPF.
    tomador->AppendChild(w.AddNodeCNPJCPF(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("529.982.247-25")));
    EXPECT_TRUE(w.ListaDeAlertas.isEmpty()) << w.ListaDeAlertas.join(u'\n').toStdString();

    const QString xml = w.Document().Xml();
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<nfse:Rps xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\">")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<nfse:Vazio></nfse:Vazio>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<nfse:Codigo tipo=\"2\">7</nfse:Codigo>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<nfse:Competencia>20240315</nfse:Competencia>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("Opcional")));

    LeitorTeste r;
    r.Arquivo = xml;
    ASSERT_TRUE(r.LerXml());
    const TDfxXMLNodeList& campos = r.Document->DocElement()->Children();
    // campos refers to nodes owned by the reader's document, so the reader must outlive these
    // calls. FindNode lets the names go without the "nfse:" prefix.
    const auto campo = [&](const char* nome) { return campos.FindNode(QString::fromLatin1(nome)); };
    EXPECT_EQ(r.ObterConteudo(campo("Discriminacao"), K::txTexto), QStringLiteral("Manutenção & reparo;de bomba"));
    EXPECT_EQ(r.ObterConteudo(campo("Numero"), K::txInteiro), 42);
    EXPECT_EQ(r.ObterConteudo(campo("ValorServicos"), K::txDec2).value<Decimal>(), Decimal::fromString(u"1500.5"));
    // Decimals are compared by value, so zeros added to fill the four places don't matter.
    EXPECT_EQ(r.ObterConteudo(campo("Aliquota"), K::txDec4).value<Decimal>(), Decimal::fromString(u"0.025"));
    EXPECT_EQ(r.ObterConteudo(campo("DataEmissao"), K::txDataHora), momento);
    EXPECT_EQ(r.ObterConteudo(campo("Competencia"), K::txDataCompacta).toDate(), momento.date());
    EXPECT_EQ(r.ObterConteudo(campo("Optante"), K::txLogico), false);
    EXPECT_EQ(r.ObterConteudo(campo("Vazio"), K::txTexto), QString());
    // Takes the parent element, not the CPF tag, so the caller needn't know which of the two
    // documents was written.
    EXPECT_EQ(r.ObterCNPJCPF(campo("Tomador")), QStringLiteral("52998224725"));
}

} // namespace
} // namespace pellurix::dfe
