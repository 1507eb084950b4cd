/*
 * Two tests take an NF from the test database to signed XML and read values back out of it by tag
 * name. The catalogue test is a table: a case shapes a default NFTeste, emitir turns it into XML,
 * the schema and totals checks run, and then the case checks its own tags. The send-mode test
 * walks the steps itself, from configuration and gravar through Alimenta_DataSet and Assinar to
 * the XML. Its rounds share the configuration and the message script, so a round sets the first
 * and clears the second.
 */
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "nfe/emission/AlimentaDataSet.h"
#include "nfe/emission/HospedeEmissaoNFe.h"
#include "nfe/emission/tests/EmissaoNFeTeste.h"

#include <functional>

// A saved NF becomes the NF-e document: each NF of the catalogue fills, signs and passes the official
// schemas, and its totals add up when a separate script recomputes them from the XML.
namespace pellurix::nfe::teste {
namespace {

class PreenchimentoNFe : public EmissaoNFeTeste { };

// One NF of the catalogue. montar runs before the emission and changes a default NFTeste; conferir
// runs after the common checks and looks at what sets this case apart.
struct CasoCatalogo {
    const char* nome;
    std::function<void(NFTeste&)> montar;
    std::function<void(const QString&)> conferir;
};

TEST_F(PreenchimentoNFe, CatalogoValidaNosEsquemasESomaCerto)
{
    // A row with the same state on both ends holds that state's internal rate, which the ST case
    // expects as 18.0000. The DF row is written with matching, so one that already exists is
    // updated instead of duplicated.
    executarSql(
        { "insert into ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) values ('SP', 'SP', 18)",
            "update or insert into ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) values ('DF', "
            "'DF', 18) "
            "matching (UF_ORIGEM, UF_DESTINO)" });
    // Item a is discounted: 3 x 25.00 = 75.00, less 5.63. The net value is 69.37 + 10.99 = 80.36,
    // and the payment plans below are written to add up to it (2 x 40.18, or 80.36 at once), so a
    // new price here means new plan values there.
    const auto doisItens = [](NFTeste& nf) {
        ItemTeste a;
        a.unitario = d("25.00");
        a.qtde = Decimal(3);
        a.liquido = d("69.37");
        a.aliquotaICMS = Decimal(18);
        ItemTeste b;
        b.produto = QStringLiteral("P2");
        b.unitario = d("10.99");
        b.aliquotaICMS = Decimal(18);
        nf.itens = { a, b };
    };
    const std::vector<CasoCatalogo> casos = {
        { "venda no estado, CST 00",
            [&](NFTeste& nf) {
                doisItens(nf);
                nf.planos = { { 8, d("40.18"), QDate::currentDate().addDays(30) },
                    { 8, d("40.18"), QDate::currentDate().addDays(60) } };
            },
            [](const QString& xml) {
                EXPECT_EQ(tag(xml, QStringLiteral("idDest")), QStringLiteral("1"));
                // The index counts from zero, so 1 is the second item. 10.99 x 0.18 = 1.9782,
                // where rounding would give 1.98.
                EXPECT_EQ(tag(xml, QStringLiteral("vICMS"), 1), QStringLiteral("1.97")); // 18 % of 10,99, truncated
                EXPECT_EQ(tag(xml, QStringLiteral("nDup"), 1), QStringLiteral("002"));
                EXPECT_EQ(tag(xml, QStringLiteral("tPag")), QStringLiteral("15")); // bank slips
                EXPECT_EQ(tag(xml, QStringLiteral("xNome"), 1),
                    QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"));
            } },
        { "interestadual a consumidor",
            [&](NFTeste& nf) {
                doisItens(nf);
                // State, city name, municipality code and CFOP move together: 6,102 is an
                // interstate sale and 3550308 lies in SP. Changing one alone would make the
                // document contradict itself.
                nf.itens[0].cfop = nf.itens[1].cfop = QStringLiteral("6,102");
                nf.nf[QStringLiteral("ESTADO_CLI")] = QStringLiteral("SP");
                nf.nf[QStringLiteral("CIDADE_CLI")] = QStringLiteral("SAO PAULO");
                nf.nf[QStringLiteral("CODIGO_CIDADE")] = QStringLiteral("3550308");
            },
            [](const QString& xml) {
                EXPECT_EQ(tag(xml, QStringLiteral("idDest")), QStringLiteral("2"));
                EXPECT_EQ(tag(xml, QStringLiteral("pICMSInter")), QStringLiteral("12.00"));
                // The items still ask for 18 %, so 12 here shows that the interstate rate replaced
                // the typed one. This tag is written with four decimals, pICMSInter with two.
                EXPECT_EQ(tag(xml, QStringLiteral("pICMS")), QStringLiteral("12.0000"));
            } },
        { "Simples Nacional",
            [&](NFTeste& nf) {
                doisItens(nf);
                nf.nf[QStringLiteral("CRT")] = QStringLiteral("1");
                nf.itens[0].csosn = QStringLiteral("101");
                nf.itens[1].csosn = QStringLiteral("900");
                nf.planos = { { 6, d("80.36"), {} } };
            },
            [](const QString& xml) {
                EXPECT_TRUE(xml.contains(QStringLiteral("<ICMSSN101>")));
                EXPECT_TRUE(xml.contains(QStringLiteral("<ICMSSN900>")));
                EXPECT_EQ(tag(xml, QStringLiteral("tPag")), QStringLiteral("17"));
            } },
        { "regime normal com ST",
            [&](NFTeste& nf) {
                doisItens(nf);
                // The first digit is the origin of the goods and the last two are the CST: 010
                // gives ICMS10 and 060 gives ICMS60.
                nf.itens[0].situacao = QStringLiteral("010");
                nf.itens[1].situacao = QStringLiteral("060");
                nf.nf[QStringLiteral("VR_ICMS_SUB")] = QVariant::fromValue(d("5.00"));
                nf.nf[QStringLiteral("BASE_CALC_ICMS_SUB")] = QVariant::fromValue(d("100.00"));
            },
            [](const QString& xml) {
                EXPECT_TRUE(xml.contains(QStringLiteral("<ICMS10>")));
                EXPECT_TRUE(xml.contains(QStringLiteral("<ICMS60>")));
                EXPECT_EQ(tag(xml, QStringLiteral("vST")), QStringLiteral("5.00"));
                EXPECT_EQ(tag(xml, QStringLiteral("pICMSST")), QStringLiteral("18.0000")); // the state's internal rate
            } },
        { "somente serviços",
            [](NFTeste& nf) {
                ItemTeste s;
                s.produto = QStringLiteral("000000001.98");
                s.cfop = QStringLiteral("5,933");
                s.unitario = d("150.00");
                s.aliquotaICMS = Decimal(5);
                nf.itens = { s };
            },
            [](const QString& xml) {
                // The first vProd belongs to the item; the second is the total of goods, zero
                // because the 150.00 counts as services in vServ.
                EXPECT_EQ(tag(xml, QStringLiteral("vProd"), 1), QStringLiteral("0.00"));
                EXPECT_EQ(tag(xml, QStringLiteral("vServ")), QStringLiteral("150.00"));
                EXPECT_EQ(tag(xml, QStringLiteral("cListServ")), QStringLiteral("01.01"));
            } },
        { "devolução",
            [](NFTeste& nf) {
                ItemTeste i;
                i.cfop = QStringLiteral("5,202");
                i.aliquotaICMS = Decimal(18);
                nf.itens = { i };
                nf.nf[QStringLiteral("FINALIDADE")] = QStringLiteral("4");
                nf.nf[QStringLiteral("NAT_OPERACAO")] = 4;
                nf.nf[QStringLiteral("CHAVE_NF_REFERENCIADA")]
                    = QStringLiteral("53260111222333000181550010000000011000000014");
            },
            [](const QString& xml) {
                EXPECT_EQ(tag(xml, QStringLiteral("finNFe")), QStringLiteral("4"));
                EXPECT_EQ(
                    tag(xml, QStringLiteral("refNFe")), QStringLiteral("53260111222333000181550010000000011000000014"));
                EXPECT_EQ(tag(xml, QStringLiteral("tPag")), QStringLiteral("90"));
            } },
        { "exportação",
            [](NFTeste& nf) {
                ItemTeste i;
                i.cfop = QStringLiteral("7,102");
                i.situacao = QStringLiteral("041");
                nf.itens = { i };
                // A buyer abroad is told by the state EX: the municipality becomes 9999999 and no
                // CNPJ or CPF is given.
                nf.nf[QStringLiteral("ESTADO_CLI")] = QStringLiteral("EX");
                nf.nf[QStringLiteral("CODIGO_PAIS")] = QStringLiteral("2496");
                nf.nf[QStringLiteral("CGC_CPF")] = QString();
            },
            [](const QString& xml) {
                EXPECT_EQ(tag(xml, QStringLiteral("idDest")), QStringLiteral("3"));
                EXPECT_EQ(tag(xml, QStringLiteral("cMun"), 1), QStringLiteral("9999999"));
                EXPECT_EQ(tag(xml, QStringLiteral("UFSaidaPais")), QStringLiteral("DF"));
            } },
        { "complementar",
            [](NFTeste& nf) {
                ItemTeste i;
                i.aliquotaICMS = Decimal(18);
                nf.itens = { i };
                nf.nf[QStringLiteral("FINALIDADE")] = QStringLiteral("2");
                nf.nf[QStringLiteral("CHAVE_NF_REFERENCIADA")]
                    = QStringLiteral("53260111222333000181550010000000011000000014");
            },
            [](const QString& xml) { EXPECT_EQ(tag(xml, QStringLiteral("finNFe")), QStringLiteral("2")); } },
    };
    for (const CasoCatalogo& caso : casos) {
        SCOPED_TRACE(caso.nome);
        NFTeste nf;
        caso.montar(nf);
        const QString xml = emitir(nf);
        // With no XML the checks below would add failures about an empty text, so the loop goes on
        // to the next NF.
        if (xml.isEmpty())
            continue;
        // Both helpers return what they found wrong as text, and empty means the document passed.
        // Comparing as std::string prints the findings when it fails.
        EXPECT_EQ(esquemas(xml).toStdString(), "");
        EXPECT_EQ(confere(xml).toStdString(), "");
        caso.conferir(xml);
    }
}

// The NF-e's own send mode decides how it goes out, whatever the NFC-e's contingency says, and the notice names the
// mode: off-line contingency (tpEmis 2 with its moment and reason); a stored "Contingencia SCAN" as the issuer state's
// virtual contingency authority (SVC-AN for the Federal District, SVC-RS for Goiás).
TEST_F(PreenchimentoNFe, ModoDeEnvioDaPropriaNFe)
{
    const struct {
        const char* forma;
        const char* uf;
        const char* tpEmis;
        const char* aviso; // the mode the notice names; empty: no notice
    } casos[] = {
        { "Normal on-line", "DF", "1", "" },
        { "Contingencia off-line", "DF", "2", "Contingencia off-line" },
        { "Contingencia SCAN", "DF", "6", "SVC-AN - SEFAZ Virtual de Contingência do Ambiente Nacional" },
        { "Contingencia SCAN", "GO", "7", "SVC-RS - SEFAZ Virtual de Contingência do RS" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.forma) + " " + c.uf);
        config(QStringLiteral("Nota_Fiscal_Eletronica_FormaEmissao"), QString::fromUtf8(c.forma));
        config(QStringLiteral("EMPRESA-UF"), QString::fromLatin1(c.uf));
        NFTeste nf;
        ItemTeste i;
        i.aliquotaICMS = Decimal(18);
        nf.itens = { i };
        gravar(nf);
        // An empty notice makes this false. The same flag then stands for contingency as a whole:
        // scripted answer, dhCont, xJust and notice are expected together or not at all.
        const bool aviso = *c.aviso;
        if (aviso)
            mensagens().responder(RespOK);
        EnvioNF envio;
        envio.chaveTabela = QString::number(nf.chave);
        HospedeEmissaoNFe hospede(envio);
        hospede.filialNF = 1;
        // This step fills the component that the next one signs, so a failure must end the test
        // here; the progress lines tell where it stopped.
        ASSERT_EQ(Alimenta_DataSet(hospede, true), kPassoOK) << envio.andamento.join(QLatin1Char('\n')).toStdString();
        hospede.componente->NotasFiscais().Assinar();
        const QString xml = hospede.componente->NotasFiscais()[0].GetXMLAssinado();
        EXPECT_EQ(tag(xml, QStringLiteral("tpEmis")), QString::fromLatin1(c.tpEmis));
        EXPECT_EQ(xml.contains(QLatin1String("<dhCont>")), aviso);
        EXPECT_EQ(xml.contains(QLatin1String("<xJust>SERVIDORES DA UF EMISSORA OFF-LINE</xJust>")), aviso);
        if (aviso) {
            ASSERT_FALSE(mensagens().registros().isEmpty());
            // The closing " |" fixes the end of the mode's name, so a longer name with the same
            // beginning does not pass.
            EXPECT_TRUE(mensagens().registros().last().texto.startsWith(
                QStringLiteral("Esta NFe será enviada no modo de operação ") + QString::fromUtf8(c.aviso)
                + QStringLiteral(" |")))
                << mensagens().registros().last().texto.toStdString();
        }
        // Catches a notice in the normal mode, where no answer was scripted. The clearing after it
        // keeps last() from seeing a message of the previous round.
        EXPECT_EQ(mensagens().inesperadas(), QStringList());
        mensagens().limpar();
    }
}

} // namespace
} // namespace pellurix::nfe::teste
