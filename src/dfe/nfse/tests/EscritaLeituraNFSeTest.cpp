/*
 * Tests the base classes that write and read the XML of a note, without a concrete layout. Two
 * fixtures, one per direction, hold a provider double and a note, and create the writer or reader
 * from the provider's settings. Parameters must be set before that creation, because the formats
 * are decided there. The item list links the two halves: the writer packs it into the service
 * description as tabulated text or JSON, and the reader has to unpack both.
 */
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/xml/XmlDocument.h"
#include "dfe/nfse/escrita/NFSeWClass.h"
#include "dfe/nfse/leitura/NFSeRClass.h"
#include "dfe/nfse/modelo/NFSe.h"
#include "dfe/nfse/tests/ProvedorTeste.h"
#include "testsupport/Literais.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pellurix::dfe::nfse {
namespace {

using ::pellurix::teste::d;
using ::pellurix::teste::t;

// Puts an element under a document so its XML can be read.
QString xmlDoElemento(TNFSeWClass& escritor, std::unique_ptr<TDfxXmlNode> elemento)
{
    // The document takes ownership of the element and makes it the root, so each call shows only
    // the element just given.
    escritor.Document().SetDocElement(std::move(elemento));
    return escritor.Document().Xml().trimmed();
}

class EscritaNFSe : public ::testing::Test {
protected:
    // The parameters go into the provider before the writer is created from it. The writer points
    // to the fixture's note without owning it, so a test can change the note afterwards and the
    // writer sees the change.
    std::unique_ptr<TNFSeWClass> escritor(const QString& params = {})
    {
        provedor.Geral.Params.SetAsString(params);
        auto w = CriarParaProvedor<TNFSeWClass>(provedor);
        w->NFSe = &nfse;
        return w;
    }
    teste::ProvedorTeste provedor;
    TNFSe nfse;
};

TEST_F(EscritaNFSe, FormatosDoItemDaLista)
{
    // Format 0 pads to four digits and adds the dot, 1 pads without the dot, 2 keeps the text as
    // given, 3 drops the dot and the leading zero, and 4 keeps the dot without the leading zero.
    // Padding is on the left, so "7" becomes 0007 and then 00.07. A code with a third part, such
    // as 01.05.1, passes unchanged in the formats tried.
    const struct {
        const char* codigo;
        int formato;
        const char* esperado;
    } casos[] = {
        { "1.05", 0, "01.05" },
        { "1.05", 1, "0105" },
        { "1.05", 2, "1.05" },
        { "1.05", 3, "105" },
        { "1.05", 4, "1.05" },
        { "1401", 0, "14.01" },
        { "7", 0, "00.07" },
        { "01.05.1", 0, "01.05.1" },
        { "01.05.1", 4, "01.05.1" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(
            TNFSeWClass::FormatarItemServico(QString::fromLatin1(c.codigo), c.formato), QString::fromLatin1(c.esperado))
            << c.codigo << " formato " << c.formato;
}

TEST_F(EscritaNFSe, ParametrosDecidemOsFormatos)
{
    auto padrao = escritor();
    EXPECT_EQ(padrao->FormatoItemListaServico, 0);
    EXPECT_EQ(padrao->FormatoAliq, TDfxTipoCampo::txDec4);
    EXPECT_FALSE(padrao->DivAliq100);
    EXPECT_EQ(padrao->FormatoEmissao, TDfxTipoCampo::txDataHora);

    // The last of the item parameters in the reading order wins, wherever it stands in the line.
    auto varios = escritor(
        QStringLiteral("FormatarItemServicoSemZeroEsquerda:|NaoFormatarItemServico:|Aliquota2Casas:|Dividir100:"));
    EXPECT_EQ(varios->FormatoItemListaServico, 2);
    EXPECT_EQ(varios->FormatoAliq, TDfxTipoCampo::txDec2);
    EXPECT_TRUE(varios->DivAliq100);
}

TEST_F(EscritaNFSe, Aliquotas)
{
    // The first argument chooses the scale. With false the result is a percentage: 0.025 becomes
    // 2.5 and 5 stays. With true it is a fraction: 2.5 becomes 0.025 and 0.05 stays. A rate
    // already in the wanted scale is not converted twice, and zero stays zero. The reader has only
    // the percentage form.
    EXPECT_EQ(TNFSeWClass::NormatizarAliquota(false, d("0")), d("0"));
    EXPECT_EQ(TNFSeWClass::NormatizarAliquota(false, d("0.025")), d("2.5"));
    EXPECT_EQ(TNFSeWClass::NormatizarAliquota(false, d("5")), d("5"));
    EXPECT_EQ(TNFSeWClass::NormatizarAliquota(true, d("2.5")), d("0.025"));
    EXPECT_EQ(TNFSeWClass::NormatizarAliquota(true, d("0.05")), d("0.05"));
    EXPECT_EQ(TNFSeRClass::NormatizarAliquota(d("0.025")), d("2.5"));
    EXPECT_EQ(TNFSeRClass::NormatizarAliquota(d("2.5")), d("2.5"));
}

TEST_F(EscritaNFSe, IdentificadoresENomeDoArquivo)
{
    auto w = escritor();
    // Only the digits of the number are used, so 12-3 gives 123. The series enters the identifier
    // in both cases, but the file name only when it is numeric: A gives 123.xml and 1 gives
    // 1231.xml.
    nfse.IdentificacaoRps.Numero = QStringLiteral("12-3");
    nfse.IdentificacaoRps.Serie = QStringLiteral("A");
    w->DefinirIDRps();
    EXPECT_EQ(nfse.InfID.ID, QStringLiteral("Rps_123A"));
    EXPECT_EQ(w->ObterNomeArquivo(), QStringLiteral("123.xml"));
    nfse.IdentificacaoRps.Serie = QStringLiteral("1");
    w->DefinirIDRps();
    EXPECT_EQ(nfse.InfID.ID, QStringLiteral("Rps_1231"));
    EXPECT_EQ(w->ObterNomeArquivo(), QStringLiteral("1231.xml"));
    // Both identifiers share one field, so this call replaces the Rps_ one.
    w->DefinirIDDeclaracao();
    EXPECT_EQ(nfse.InfID.ID, QStringLiteral("Dec_1231"));
}

TEST_F(EscritaNFSe, CpfOuCnpj)
{
    auto w = escritor();
    // The mask is removed and the number of digits picks the element: 11 give Cpf and 14 give
    // Cnpj.
    EXPECT_EQ(xmlDoElemento(*w, w->GerarCPFCNPJ(QStringLiteral("123.456.789-01"))),
        QStringLiteral("<CpfCnpj><Cpf>12345678901</Cpf></CpfCnpj>"));
    EXPECT_EQ(xmlDoElemento(*w, w->GerarCPFCNPJ(QStringLiteral("12.345.678/0001-95"))),
        QStringLiteral("<CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"));
    EXPECT_TRUE(w->ListaDeAlertas.isEmpty());
    // A short CNPJ does not throw: it adds an alert to the list, which the caller has to look at.
    w->GerarCNPJ(QStringLiteral("1234"));
    EXPECT_EQ(w->ListaDeAlertas.size(), 1);
}

TEST_F(EscritaNFSe, GerarXmlDaBaseNaoExiste)
{
    auto w = escritor();
    try {
        // The base class refuses to generate, so each layout's writer has to supply its own
        // version.
        w->GerarXml();
        FAIL();
    } catch (const EDfxDFeException& e) {
        EXPECT_EQ(e.mensagem(), t("TNFSeWClass.GerarXml, não implementado"));
    }
}

// Two items with different codes and rates, so a test can tell a sum from a value taken from the
// last item. The quotes and accents in the first description exercise the escaping, and only the
// second item has a PIS rate.
void doisItensEscrita(TNFSe& nfse)
{
    TItemServicoCollectionItem& a = nfse.Servico.ItemServico.New();
    a.Descricao = QStringLiteral("Troca de \"óleo\"");
    a.ItemListaServico = QStringLiteral("14.01");
    a.Quantidade = d("2");
    a.ValorUnitario = d("50");
    a.ValorTotal = d("100");
    a.BaseCalculo = d("100");
    a.ValorIss = d("5");
    a.Aliquota = d("5");
    TItemServicoCollectionItem& b = nfse.Servico.ItemServico.New();
    b.Descricao = QStringLiteral("Alinhamento");
    b.ItemListaServico = QStringLiteral("14.02");
    b.Quantidade = d("1");
    b.ValorUnitario = d("50.25");
    b.ValorTotal = d("50.25");
    b.BaseCalculo = d("50.25");
    b.ValorIss = d("1.5075");
    b.Aliquota = d("3");
    b.AliquotaPis = d("0.65");
}

TEST_F(EscritaNFSe, TotalizaOsItens)
{
    auto w = escritor();
    w->FormatoDiscriminacao = fdConsolidado;
    // With no items there is nothing to consolidate, and the description stays empty.
    w->TotalizarItensServico();
    EXPECT_TRUE(nfse.Servico.Discriminacao.isEmpty());

    doisItensEscrita(nfse);
    // With no format chosen the items are ignored, even though they are there, and the totals stay
    // at zero.
    w->FormatoDiscriminacao = fdNenhum;
    w->TotalizarItensServico();
    EXPECT_TRUE(nfse.Servico.Valores.ValorServicos.isZero());

    w->FormatoDiscriminacao = fdConsolidado;
    w->TotalizarItensServico();
    const TValores& v = nfse.Servico.Valores;
    // Amounts are added: 100 + 50.25 = 150.25 and 5 + 1.5075 = 6.5075. Rates and the service code
    // are not: the last item's 3 and 14.02 stand for the whole note.
    EXPECT_EQ(v.ValorServicos, d("150.25"));
    EXPECT_EQ(v.BaseCalculo, d("150.25"));
    EXPECT_EQ(v.ValorIss, d("6.5075"));
    EXPECT_EQ(v.Aliquota, d("3"));
    EXPECT_EQ(v.AliquotaPis, d("0.65"));
    EXPECT_EQ(nfse.Servico.ItemListaServico, QStringLiteral("14.02"));
    // Every description is preceded by the separator, the first one included.
    EXPECT_EQ(nfse.Servico.Discriminacao, t(";Troca de \"óleo\";Alinhamento"));

    w->FormatoDiscriminacao = fdTabulado;
    w->TotalizarItensServico();
    // Totalizing again replaces the previous description instead of adding to it. Numbers use a
    // dot and no trailing zeros, which is what the reader expects back.
    EXPECT_EQ(nfse.Servico.Discriminacao,
        t("{[[Descricao=Troca de \"óleo\"][ItemServico=14.01][Quantidade=2][ValorUnitario=50][ValorServico=100]"
          "[ValorBaseCalculo=100][Aliquota=5]][[Descricao=Alinhamento][ItemServico=14.02][Quantidade=1]"
          "[ValorUnitario=50.25][ValorServico=50.25][ValorBaseCalculo=50.25][Aliquota=3]]}"));

    w->FormatoDiscriminacao = fdJson;
    w->TotalizarItensServico();
    // This form is wrapped in the same outer braces as the tabulated one, and the quotes inside a
    // description are escaped. It carries four fields per item; the service code, the calculation
    // base and the rate are not in it.
    EXPECT_EQ(nfse.Servico.Discriminacao,
        t("{[{\"Descricao\":\"Troca de \\\"óleo\\\"\",\"ValorUnitario\":50,\"Quantidade\":2,\"ValorServico\":100},"
          "{\"Descricao\":\"Alinhamento\",\"ValorUnitario\":50.25,\"Quantidade\":1,\"ValorServico\":50.25}]}"));
}

// Sections are named by the four digits without the dot, the form a code is reduced to when it is
// looked up.
const char* const kTabServicosTeste
    = "[0105]\nDescricao=Licenciamento de programas\n[1401]\nDescricao=Lubrificação e limpeza\n";

class LeituraNFSe : public ::testing::Test {
protected:
    // Mirrors the writer's helper. Each call replaces the parameters in the shared provider, so a
    // second reader does not keep those of the first.
    std::unique_ptr<TNFSeRClass> leitor(const QString& params = {})
    {
        provedor.Geral.Params.SetAsString(params);
        auto r = CriarParaProvedor<TNFSeRClass>(provedor);
        r->NFSe = &nfse;
        return r;
    }
    teste::ProvedorTeste provedor;
    TNFSe nfse;
};

TEST_F(LeituraNFSe, ConfiguracaoDoLeitor)
{
    // Set before the reader is created, since the reader takes its line break from the provider at
    // that moment.
    provedor.Geral.QuebraDeLinha = QStringLiteral("|");
    auto r = leitor();
    EXPECT_EQ(r->QuebraDeLinha, QStringLiteral("|"));
    EXPECT_TRUE(provedor.Geral.ImprimirLocalPrestServ);
    // The reader itself is dropped: what counts is the side effect, as creating it turns the
    // option off in the provider's settings.
    leitor(QStringLiteral("NaoImprimirLocalPrestServ:"));
    EXPECT_FALSE(provedor.Geral.ImprimirLocalPrestServ);
}

TEST_F(LeituraNFSe, MunicipioPeloServicosIni)
{
    const TIniMemoria ini(t("[5300108]\nNome=Brasília\nUF=DF\n"));
    auto r = leitor();
    r->IniParams = &ini;
    QString uf;
    EXPECT_EQ(r->ObterNomeMunicipio(5300108, uf), t("Brasília"));
    EXPECT_EQ(uf, QStringLiteral("DF"));
    // An unknown municipality also clears the state, so the DF of the previous lookup does not
    // remain beside an empty name.
    EXPECT_EQ(r->ObterNomeMunicipio(3550308, uf), QString());
    EXPECT_EQ(uf, QString());
    auto w = CriarParaProvedor<TNFSeWClass>(provedor);
    // Without an INI the lookup gives an empty name instead of failing. The reader and the writer
    // each need their own pointer to it.
    EXPECT_EQ(w->ObterNomeMunicipio(5300108, uf), QString()) << "sem o INI";
    w->IniParams = &ini;
    EXPECT_EQ(w->ObterNomeMunicipio(5300108, uf), t("Brasília"));
}

TEST_F(LeituraNFSe, ItemDaListaEDescricaoPelaTabela)
{
    QTemporaryDir pasta;
    QFile tabela(pasta.filePath(QStringLiteral("tab.ini")));
    ASSERT_TRUE(tabela.open(QIODevice::WriteOnly));
    tabela.write(kTabServicosTeste);
    tabela.close();
    provedor.Geral.IniTabServicos = tabela.fileName();
    auto r = leitor();
    r->CarregarTabServicos();
    EXPECT_EQ(r->ItemListaServicoDescricao(QStringLiteral("01.05")), QStringLiteral("Licenciamento de programas"));
    EXPECT_EQ(r->ItemListaServicoDescricao(QStringLiteral("0105")), QStringLiteral("Licenciamento de programas"));
    // The lookup removes the dot but does not pad: 1.05 becomes 105, which is not the section
    // 0105. Codes need the leading zero before they get here.
    EXPECT_EQ(r->ItemListaServicoDescricao(QStringLiteral("1.05")), QString());
    EXPECT_EQ(r->ItemListaServicoDescricao(QStringLiteral("14.01")), t("Lubrificação e limpeza"));

    // The reader pads differently from the writer. One or two digits are taken as the group and
    // receive .01, so 7 gives 07.01 here and 00.07 there; an empty code gives 00.01.
    const struct {
        const char* codigo;
        const char* esperado;
    } casos[] = { { "105", "01.05" }, { "1.05", "01.05" }, { "14", "14.01" }, { "7", "07.01" }, { "", "00.01" },
        { "01.05.1", "01.05.1" } };
    for (const auto& c : casos)
        EXPECT_EQ(TNFSeRClass::FormatarItemServico(QString::fromLatin1(c.codigo)), QString::fromLatin1(c.esperado))
            << c.codigo;
}

TEST_F(LeituraNFSe, TabelaDoProgramaSemArquivoExterno)
{
    // A missing external table is not an error: the program's own table is loaded in its place.
    // The test asks only for some description, so the wording of that table may change.
    provedor.Geral.IniTabServicos = QStringLiteral("/nao/existe/tab.ini");
    auto r = leitor();
    r->CarregarTabServicos();
    EXPECT_TRUE(r->TabServicosCarregada);
    EXPECT_FALSE(r->ItemListaServicoDescricao(QStringLiteral("14.01")).isEmpty());
}

TEST_F(LeituraNFSe, NFSeOuRps)
{
    auto r = leitor();
    // Neither the namespace prefix nor the Id attribute changes the decision.
    EXPECT_TRUE(r->XmlEhNFSe(
        QStringLiteral("<ns2:CompNfse><ns2:Nfse><ns2:InfNfse Id=\"1\"></ns2:InfNfse></ns2:Nfse></ns2:CompNfse>")));
    EXPECT_TRUE(r->XmlEhNFSe(QStringLiteral("<CompNfse><Nfse><InfNfse></InfNfse></Nfse></CompNfse>")));
    EXPECT_FALSE(r->XmlEhNFSe(QStringLiteral("<Rps><InfDeclaracaoPrestacaoServico/></Rps>")));
}

TEST_F(LeituraNFSe, TextoPreparadoUmaVez)
{
    auto r = leitor();
    // The named entity is decoded, but &amp; stays escaped because the result must still be valid
    // XML. Decoding twice would turn &amp;lt; into a tag opening.
    EXPECT_EQ(r->NormatizarXml(t("<a>Jo&atilde;o &amp; Maria &amp;lt;</a>")), t("<a>João &amp; Maria &amp;lt;</a>"));
    // A whole document that arrives escaped becomes markup again, with decimal and hexadecimal
    // references resolved: 65 is A and hexadecimal 42 is B.
    EXPECT_EQ(r->NormatizarXml(QStringLiteral("&lt;b&gt;&#65;&#x42;&lt;/b&gt;")), QStringLiteral("<b>AB</b>"));
}

TEST_F(LeituraNFSe, RespostaComDoctypeOuEntidadeRecusada)
{
    auto r = leitor();
    // The first answer declares the DOCTYPE openly. In the second it appears only after the
    // entities are decoded, so the check has to look at the decoded text too.
    for (const char* resposta : {
             "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>",
             "&lt;!DOCTYPE a SYSTEM \"file:///etc/passwd\"&gt;<a/>",
         }) {
        r->Arquivo = QString::fromLatin1(resposta);
        EXPECT_THROW(r->PrepararLeitura(), EDfxDFeException) << resposta;
    }
    // One character above the limit is enough to be refused.
    r->Arquivo = QString(TNFSeRClass::kTamanhoMaximoXml + 1, u' ');
    EXPECT_THROW(r->PrepararLeitura(), EDfxDFeException);

    r->Arquivo.clear();
    try {
        r->PrepararLeitura();
        FAIL();
    } catch (const EDfxDFeException& e) {
        EXPECT_EQ(e.mensagem(), t("Arquivo xml não carregado."));
    }
}

TEST_F(LeituraNFSe, PreparaELimpaODocumento)
{
    auto r = leitor();
    // A leftover from an earlier reading, which the preparation has to clear. The 7 in the XML is
    // not in the note yet: this step only detects the kind of document and parses it.
    nfse.Numero = QStringLiteral("5");
    r->Arquivo = QStringLiteral("<CompNfse><Nfse><InfNfse><Numero>7</Numero></InfNfse></Nfse></CompNfse>");
    r->PrepararLeitura();
    EXPECT_EQ(r->tpXML, 1);
    EXPECT_TRUE(nfse.Numero.isEmpty());
    ASSERT_NE(r->Document->DocElement(), nullptr);
    EXPECT_EQ(r->Document->DocElement()->Name(), QStringLiteral("CompNfse"));
}

TEST_F(LeituraNFSe, DescricaoTabuladaNumaEstacaoComVirgula)
{
    const QLocale anterior;
    // The default locale belongs to the whole process. It is put back right after the reading and
    // before the assertions, because a failed ASSERT leaves the test at once and would pass the
    // comma locale on to other tests.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto r = leitor();
    r->LerItensDiscriminacao(
        QStringLiteral("{[[Descricao=Consulta][ItemServico=04.03][Quantidade=1][ValorUnitario=30.5]"
                       "[ValorServico=30.5][ValorBaseCalculo=30.5][Aliquota=2]]}"));
    QLocale::setDefault(anterior);
    EXPECT_TRUE(provedor.Geral.ItensNaDiscriminacao);
    ASSERT_EQ(nfse.Servico.ItemServico.Count(), 1);
    const TItemServicoCollectionItem& item = nfse.Servico.ItemServico.GetItem(0);
    EXPECT_EQ(item.Descricao, QStringLiteral("Consulta"));
    EXPECT_EQ(item.ItemListaServico, QStringLiteral("04.03"));
    EXPECT_EQ(item.Quantidade, d("1"));
    EXPECT_EQ(item.ValorUnitario, d("30.5"));
    EXPECT_EQ(item.ValorTotal, d("30.5"));
    EXPECT_EQ(item.BaseCalculo, d("30.5"));
    // The text has one calculation base, and it fills the INSS base as well.
    EXPECT_EQ(item.BaseCalculoInss, d("30.5"));
    EXPECT_EQ(item.Aliquota, d("2"));

    nfse.Servico.ItemServico.Clear();
    // Without the outer braces the same kind of text is an ordinary description: no item is
    // created and the flag from the previous reading is turned off.
    r->LerItensDiscriminacao(QStringLiteral("[Descricao=Consulta]"));
    EXPECT_FALSE(provedor.Geral.ItensNaDiscriminacao);
    EXPECT_EQ(nfse.Servico.ItemServico.Count(), 0);
}

TEST_F(LeituraNFSe, ItensEscritosVoltamIguaisNasDuasFormas)
{
    for (TFormatoDiscriminacao formato : { fdTabulado, fdJson }) {
        SCOPED_TRACE(int(formato));
        TNFSe escrita;
        doisItensEscrita(escrita);
        auto w = CriarParaProvedor<TNFSeWClass>(provedor);
        w->NFSe = &escrita;
        w->FormatoDiscriminacao = formato;
        w->TotalizarItensServico();

        auto r = leitor();
        // The fixture's note is shared by both passes, so the items of the first format have to go
        // before the second is read.
        nfse.Servico.ItemServico.Clear();
        r->LerItensDiscriminacao(escrita.Servico.Discriminacao);
        ASSERT_EQ(nfse.Servico.ItemServico.Count(), 2);
        for (int i = 0; i < 2; ++i) {
            const TItemServicoCollectionItem& lido = nfse.Servico.ItemServico.GetItem(i);
            const TItemServicoCollectionItem& original = escrita.Servico.ItemServico.GetItem(i);
            // Only the fields present in both formats are compared; the JSON one has no service
            // code or rate to bring back.
            EXPECT_EQ(lido.Descricao, original.Descricao);
            EXPECT_EQ(lido.Quantidade, original.Quantidade);
            EXPECT_EQ(lido.ValorUnitario, original.ValorUnitario);
            EXPECT_EQ(lido.ValorTotal, original.ValorTotal);
        }
    }
}

TEST_F(LeituraNFSe, LinkDaOutraInformacaoOuDoModelo)
{
    auto r = leitor();
    // The address is recognized whatever the case of its scheme, keeps its original spelling and
    // ends at the first space.
    nfse.OutrasInformacoes = QStringLiteral("Consulte em HTTPS://nfse.df.gov.br/c?n=7 a nota");
    r->PreencherLink();
    EXPECT_EQ(nfse.Link, QStringLiteral("HTTPS://nfse.df.gov.br/c?n=7"));

    // A link already filled in is kept, even when the text now has another address.
    nfse.OutrasInformacoes = QStringLiteral("http://outro");
    r->PreencherLink();
    EXPECT_EQ(nfse.Link, QStringLiteral("HTTPS://nfse.df.gov.br/c?n=7"));

    // Brasília has no template: without an address there is no link.
    nfse.Link.clear();
    nfse.OutrasInformacoes.clear();
    r->PreencherLink();
    EXPECT_TRUE(nfse.Link.isEmpty());

    // With no link and no address in the text, the homologation template is used: its marker is
    // replaced by the note's number and the surrounding spaces are removed.
    provedor.WebServices.Homologacao.LinkURL = QStringLiteral(" https://h/%NumeroNFSe% ");
    nfse.Numero = QStringLiteral("8");
    r->PreencherLink();
    EXPECT_EQ(nfse.Link, QStringLiteral("https://h/8"));
}

} // namespace
} // namespace pellurix::dfe::nfse
