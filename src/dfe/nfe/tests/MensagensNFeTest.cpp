/*
 * Builds the request texts of the NF-e services and compares them with fixed strings or with the
 * schemas, then feeds hand-written answers to the reader classes and checks the fields they fill.
 * A request takes its fields first; GerarXML then writes the text into the string passed to it or
 * into Gerador.ArquivoFormatoXML, with alerts in Gerador.ListaDeAlertas. An answer takes its text
 * in Leitor.Arquivo or in XML, and LerXml tells whether it could be read as that answer. Tests on
 * the Mensagens fixture need the schema folder and are skipped without it; those under
 * MensagensNFe work on literals alone.
 */
#include "MensagensTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfe/mensagens/Cadastro.h"
#include "dfe/nfe/mensagens/Inutilizacao.h"
#include "dfe/nfe/mensagens/Recibo.h"
#include "dfe/nfe/mensagens/Situacao.h"
#include "dfe/nfe/mensagens/Status.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"

#include <gtest/gtest.h>

// The request and answer messages of the NF-e services: every request judged by the official schemas,
// the voiding signed and verified by xmlsec1, the answers read as the authorities write them.
namespace pellurix::dfe::nfe {
namespace {

using teste::errosEsquema;

class Mensagens : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip raised in SetUp keeps GoogleTest from running the test body, so the bodies can
        // take the folder as present.
        if (dfe::teste::pastaEsquemas().isEmpty())
            GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
    }
};

// The whole attribute, name and quotes included, because the request constructors write it into
// the root element as it stands.
const QString kXmlnsMensagens = QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/nfe\"");

TEST_F(Mensagens, PedidosValidamNosEsquemas)
{
    TConsStatServ status(QStringLiteral("4.00"), kXmlnsMensagens, {}, true);
    status.cUF = 35;
    QString xml;
    status.GerarXML(xml);
    // Attribute order means nothing to a schema, so the comparison of the exact text is what
    // notices a change in it.
    EXPECT_EQ(xml.toStdString(),
        "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
        "<xServ>STATUS</xServ></consStatServ>");
    EXPECT_EQ(errosEsquema(xml, QStringLiteral("consStatServ_v4.00.xsd")), "");

    TConsSitNFe situacao;
    situacao.Versao = QStringLiteral("4.00");
    situacao.chNFe = teste::chaveTeste();
    EXPECT_TRUE(situacao.GerarXML());
    EXPECT_EQ(errosEsquema(situacao.Gerador.ArquivoFormatoXML, QStringLiteral("consSitNFe_v4.00.xsd")), "");

    TConsReciDFe recibo(QStringLiteral("4.00"), kXmlnsMensagens, QStringLiteral("NFe"));
    recibo.nRec = QStringLiteral("351000012345678");
    EXPECT_TRUE(recibo.GerarXML());
    EXPECT_EQ(errosEsquema(recibo.Gerador.ArquivoFormatoXML, QStringLiteral("consReciNFe_v4.00.xsd")), "");

    TConsCad cadastro;
    cadastro.Versao = QStringLiteral("2.00");
    cadastro.UF = QStringLiteral("SP");
    cadastro.CNPJ = QStringLiteral("11222333000181");
    // The string still holds the status request, so GerarXML has to replace it and not append: two
    // root elements in one text would fail the schema.
    cadastro.GerarXML(xml);
    EXPECT_EQ(errosEsquema(xml, QStringLiteral("consCad_v2.00.xsd")), "");
    // What a user types cannot open an element of its own.
    cadastro.CNPJ.clear();
    cadastro.IE = QStringLiteral("1</IE><CNPJ>2");
    cadastro.GerarXML(xml);
    EXPECT_TRUE(xml.contains(QLatin1String("<IE>1&lt;/IE&gt;&lt;CNPJ&gt;2</IE>")));
}

TEST_F(Mensagens, InutilizacaoAssinadaValidaEVerifica)
{
    TinutNFe inut;
    inut.Versao = QStringLiteral("4.00");
    inut.cUF = 35;
    // Given with four digits and reduced by GerarXML in the object itself, 2024 to 24, as the
    // identifier has two places for the year.
    inut.ano = 2024;
    inut.CNPJ = QStringLiteral("11.222.333/0001-81");
    inut.modelo = 65;
    inut.serie = 1;
    inut.nNFIni = 10;
    inut.nNFFin = 12;
    inut.xJust = QStringLiteral("Numeração pulada por falha do sistema");
    // A refused request stops the test here and shows its alerts, since signing and verifying its
    // text would only add misleading failures.
    ASSERT_TRUE(inut.GerarXML()) << inut.Gerador.ListaDeAlertas.join(u'\n').toStdString();
    // ID, then state 35, year 24, the 14 characters of the CNPJ without punctuation, model 65,
    // series 001 and the two numbers in nine places each, 000000010 and 000000012:
    // 2+2+2+14+2+3+9+9 = 43 characters.
    EXPECT_EQ(inut.ID.toStdString(), "ID35241122233300018165001000000010000000012");
    EXPECT_EQ(inut.ID.size(), 43);
    EXPECT_EQ(inut.ano, 24);
    const QString assinado
        = teste::assinarXml(inut.Gerador.ArquivoFormatoXML, QStringLiteral("inutNFe"), QStringLiteral("infInut"));
    EXPECT_EQ(errosEsquema(assinado, QStringLiteral("inutNFe_v4.00.xsd")), "");
    QString erro;
    EXPECT_TRUE(teste::xmlsecVerifica(assinado, QStringLiteral("infInut"), &erro)) << erro.toStdString();
    // A second call builds the same identifier.
    inut.GerarXML();
    // The year is already 24 by now, so the reduction to two digits must leave it as it is.
    EXPECT_EQ(inut.ID.toStdString(), "ID35241122233300018165001000000010000000012");
}

// A refusal does not stop the writing: the rows with an alert still expect their element in the
// text and an ID of a known length, while GerarXML returns false.
TEST(MensagensNFe, CasosDaInutilizacao)
{
    const struct {
        int cUF;
        const char* documento;
        // The range may not run backwards: 5 to 2 is refused, yet its ID has 43 characters because
        // each number keeps its fixed width.
        int ini, fin;
        const char* justificativa;
        // The document has 14 places. For state 51 an 11-digit CPF is filled up with three zeros
        // and the ID has 43 characters; for state 35 it goes in as it stands and the ID has 43 - 3
        // = 40, which is refused.
        int tamanhoId;
        const char* elemento; // written for the document
        const char* alerta; // empty: no alert
    } casos[] = {
        { 51, "12345678909", 1, 2, "Justificativa valida", 43, "<CPF>12345678909</CPF>", "" },
        { 35, "12345678909", 1, 2, "Justificativa valida", 40, "<CNPJ>12345678909</CNPJ>",
            "ID de inutilização inválido" },
        { 35, "11222333000181", 5, 2, "Justificativa valida", 43, "<CNPJ>11222333000181</CNPJ>",
            "O numero final não pode ser menor que o inicial" },
        { 35, "11222333000181", 1, 2, "Catorze letras", 43, "<CNPJ>11222333000181</CNPJ>",
            "Tamanho menor que o mínimo permitido" },
        // An alphanumeric CNPJ keeps its letters in the Id and in the request.
        { 35, "12.ABC.345/01DE-35", 1, 2, "Justificativa valida", 43, "<CNPJ>12ABC34501DE35</CNPJ>", "" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.documento);
        TinutNFe inut;
        inut.Versao = QStringLiteral("4.00");
        inut.cUF = c.cUF;
        inut.ano = 24;
        inut.CNPJ = QLatin1String(c.documento);
        inut.modelo = 55;
        inut.serie = 1;
        inut.nNFIni = c.ini;
        inut.nNFFin = c.fin;
        inut.xJust = QString::fromUtf8(c.justificativa);
        const bool ok = inut.GerarXML();
        const QString alertas = inut.Gerador.ListaDeAlertas.join(u'\n');
        EXPECT_EQ(inut.ID.size(), c.tamanhoId);
        EXPECT_TRUE(inut.Gerador.ArquivoFormatoXML.contains(QLatin1String(c.elemento)));
        // An empty alert marks a row that must be accepted. Otherwise the expected text need only
        // be contained in the joined alerts, so further alerts do not fail the row.
        if (*c.alerta == 0) {
            EXPECT_TRUE(ok) << alertas.toStdString();
        } else {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(alertas.contains(QString::fromUtf8(c.alerta))) << alertas.toStdString();
        }
    }
    // No version, series or range is set, so the result of GerarXML is not checked. What matters
    // is the start of the ID: 51, 24, then 000 in front of the CPF.
    TinutNFe mt;
    mt.cUF = 51;
    mt.ano = 24;
    mt.CNPJ = QStringLiteral("12345678909");
    mt.GerarXML();
    EXPECT_TRUE(mt.ID.startsWith(QLatin1String("ID5124000") + QLatin1String("12345678909")));
}

// The event and its answer both have an infEvento; the 135 lies in the one under retEvento, where
// the reader has to find it.
const QString kProcEvento = QStringLiteral(
    "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID1101113524\"><cOrgao>35</cOrgao>"
    "<tpEvento>110111</tpEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento></detEvento>"
    "</infEvento></evento><retEvento versao=\"1.00\"><infEvento><cStat>135</cStat><nProt>135240000000009</nProt>"
    "</infEvento></retEvento></procEventoNFe>");

TEST(MensagensNFe, RespostaDaSituacao)
{
    // Not found: the protocol stays, the events are read.
    TRetConsSitNFe naoAchada;
    // Set beforehand to tell a protocol left alone from one that LerXml clears, as this answer
    // brings no protNFe.
    naoAchada.protNFe.nProt = QStringLiteral("antes");
    naoAchada.Leitor.Arquivo = QStringLiteral("<retConsSitNFe versao=\"4.00\"><cStat>217</cStat>") + kProcEvento
        + kProcEvento + QStringLiteral("</retConsSitNFe>");
    ASSERT_TRUE(naoAchada.LerXml());
    EXPECT_EQ(naoAchada.protNFe.nProt, QStringLiteral("antes"));
    ASSERT_EQ(naoAchada.procEventoNFe.Count(), 2);
    EXPECT_EQ(naoAchada.procEventoNFe[1].retEvento[0].cStat, 135);

    const QString prot = QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>3524</chNFe>"
                                        "<nProt>135240000000001</nProt><cStat>%1</cStat></infProt></protNFe>");
    TRetConsSitNFe cancelada;
    // The protocol number ends in 1 and that of the cancellation in 2, so a reader that mixed the
    // two blocks would be noticed.
    cancelada.Leitor.Arquivo = QStringLiteral("<retConsSitNFe><cStat>101</cStat>") + prot.arg(101)
        + QStringLiteral("<retCancNFe><infCanc><cStat>101</cStat><nProt>135240000000002</nProt></infCanc>"
                         "</retCancNFe></retConsSitNFe>");
    ASSERT_TRUE(cancelada.LerXml());
    EXPECT_EQ(cancelada.protNFe.nProt, QStringLiteral("135240000000001"));
    EXPECT_EQ(cancelada.retCancNFe.nProt, QStringLiteral("135240000000002"));
    EXPECT_TRUE(cancelada.XMLprotNFe.startsWith(QLatin1String("<protNFe")));

    TRetConsSitNFe autorizada;
    // Stands for a value left by an earlier reading: LerXml has to bring it back to 0 when the
    // answer has no retCancNFe.
    autorizada.retCancNFe.cStat = 7;
    autorizada.Leitor.Arquivo
        = QStringLiteral("<retConsSitNFe><cStat>100</cStat>") + prot.arg(100) + QStringLiteral("</retConsSitNFe>");
    ASSERT_TRUE(autorizada.LerXml());
    EXPECT_EQ(autorizada.retCancNFe.cStat, 0);
    EXPECT_EQ(autorizada.protNFe.cStat, 100);

    TRetConsSitNFe outra;
    // Well-formed, but the answer of another service: LerXml has to refuse it and not return an
    // empty result as a success.
    outra.Leitor.Arquivo = QStringLiteral("<retConsStatServ><cStat>107</cStat></retConsStatServ>");
    EXPECT_FALSE(outra.LerXml());
}

TEST(MensagensNFe, RespostasDoLoteEDoRecibo)
{
    // Still in process: an answer without protocols is a valid one, so LerXml returns true and the
    // list stays empty.
    TRetConsReciDFe processando(QStringLiteral("NFe"));
    processando.Leitor.Arquivo = QStringLiteral("<retConsReciNFe versao=\"4.00\"><cStat>105</cStat>"
                                                "<nRec>351000012345678</nRec></retConsReciNFe>");
    ASSERT_TRUE(processando.LerXml());
    EXPECT_TRUE(processando.ProtDFe.isEmpty());
    EXPECT_EQ(processando.nRec, QStringLiteral("351000012345678"));

    QString tres = QStringLiteral("<retConsReciNFe versao=\"4.00\"><cStat>104</cStat>");
    // Each %1 of a piece gets the same number, so the second protocol has ID2, chave2 and d2. The
    // loop below, counting from 0, adds 1 to match them and so checks their order too.
    for (int i = 1; i <= 3; ++i)
        tres += QStringLiteral("<protNFe versao=\"4.00\"><infProt Id=\"ID%1\"><chNFe>chave%1</chNFe>"
                               "<cStat>100</cStat><digVal>d%1</digVal></infProt></protNFe>")
                    .arg(i);
    TRetConsReciDFe processado(QStringLiteral("NFe"));
    processado.Leitor.Arquivo = tres + QStringLiteral("</retConsReciNFe>");
    ASSERT_TRUE(processado.LerXml());
    ASSERT_EQ(processado.ProtDFe.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(processado.ProtDFe[i].chDFe, QStringLiteral("chave%1").arg(i + 1));
        EXPECT_EQ(processado.ProtDFe[i].Id, QStringLiteral("ID%1").arg(i + 1));
        EXPECT_TRUE(processado.ProtDFe[i].XMLprotDFe.contains(QStringLiteral("d%1").arg(i + 1)));
    }

    TretEnvNFe lote;
    lote.Leitor.Arquivo = QStringLiteral("<retEnviNFe versao=\"4.00\"><tpAmb>2</tpAmb><cStat>103</cStat><infRec>"
                                         "<nRec>351000012345678</nRec><tMed>1</tMed></infRec></retEnviNFe>");
    ASSERT_TRUE(lote.LerXml());
    EXPECT_EQ(lote.infRec.nRec, QStringLiteral("351000012345678"));
    EXPECT_EQ(lote.tpAmb, TdfxTipoAmbiente::taHomologacao);
}

TEST(MensagensNFe, RespostasLidasComoArvore)
{
    TRetConsStatServ status;
    status.XML = QStringLiteral("<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>107</cStat>"
                                "<xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF>"
                                "<dhRecbto>2024-05-02T10:15:30-03:00</dhRecbto><tMed>1</tMed></retConsStatServ>");
    ASSERT_TRUE(status.LerXml());
    EXPECT_EQ(status.cStat, 107);
    // The expected time is built without an offset, as local time: 10:15:30-03:00 has to come back
    // as 10:15:30 on the local clock.
    EXPECT_EQ(status.dhRecbto, QDateTime(QDate(2024, 5, 2), QTime(10, 15, 30)));
    TRetConsStatServ falha;
    falha.XML = QStringLiteral("<soap:Fault xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Reason>"
                               "erro</soap:Reason></soap:Fault>");
    EXPECT_FALSE(falha.LerXml());
    TRetConsStatServ quebrada;
    // The root element is never closed, so the text is not well-formed and the fields before the
    // break do not make it an answer.
    quebrada.XML = QStringLiteral("<retConsStatServ><tpAmb>2</tpAmb>");
    EXPECT_FALSE(quebrada.LerXml());

    TRetConsCad cadastro;
    cadastro.XML = QStringLiteral(
        "<retConsCad versao=\"2.00\"><infCons><cStat>111</cStat><UF>SP</UF><CNPJ>1222333000181</CNPJ>"
        "<infCad><IE>111</IE><CNPJ>1222333000181</CNPJ><xNome>A</xNome><ender><CEP>01001000</CEP></ender></infCad>"
        "<infCad><IE>222</IE><CPF>12345678909</CPF></infCad></infCons></retConsCad>");
    ASSERT_TRUE(cadastro.LerXml());
    // The answer has 13 digits; the reader puts the leading zero back to reach the 14 of a CNPJ.
    EXPECT_EQ(cadastro.CNPJ, QStringLiteral("01222333000181"));
    ASSERT_EQ(cadastro.InfCad.Count(), 2);
    EXPECT_EQ(cadastro.InfCad[0].CNPJ, QStringLiteral("01222333000181"));
    // The CEP is kept as a number, so 01001000 loses its leading zero.
    EXPECT_EQ(cadastro.InfCad[0].CEP, 1001000);
    EXPECT_EQ(cadastro.InfCad[1].CPF, QStringLiteral("12345678909"));
}

} // namespace
} // namespace pellurix::dfe::nfe
