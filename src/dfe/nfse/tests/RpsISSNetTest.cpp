/*
 * Tests the ISSNet 2.04 writer and reader on one fully filled note and on variations of it. The
 * writer's output is compared with a hand-written text, a layout check and the XSD schema, and is
 * then read back and compared field by field. For the reader alone, the same declaration is
 * wrapped in an NFS-e as the service would return it, with amounts, links and cancellation varied.
 * The fixture loads the provider's configuration once per test, and its helpers connect a note to
 * a new writer or reader on each call.
 */
#include "dfe/core/componente/IniMemoria.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/xml/XmlDocument.h"
#include "dfe/nfse/configuracao/ServicosNFSe.h"
#include "dfe/nfse/escrita/NFSeW_ISSNet204.h"
#include "dfe/nfse/leitura/NFSeR_ISSNet204.h"
#include "dfe/nfse/modelo/NFSe.h"
#include "dfe/nfse/tests/ProvedorTeste.h"
#include "testsupport/Literais.h"
#include "testsupport/nfse/LeiauteRpsISSNet.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace pellurix::dfe::nfse {
namespace {

using ::pellurix::teste::d;
using ::pellurix::teste::t;

// Midnight is enough because the RPS carries dates without a time, such as 2026-12-10.
QDateTime rpsDia(int ano, int mes, int dia)
{
    return QDateTime(QDate(ano, mes, dia), QTime(0, 0));
}

// A note with every group the layout writes.
void rpsNotaCompleta(TNFSe& n)
{
    // Number and series are joined in the identifiers the tests expect, so 123 and A1 give
    // "Dec_123A1" in the XML.
    n.IdentificacaoRps = { QStringLiteral("123"), QStringLiteral("A1"), trRPS };
    // DataEmissaoRps is left unset on purpose of the cases below: the writer then takes the RPS
    // date from this field.
    n.DataEmissao = rpsDia(2026, 12, 10);
    n.StatusRps = srNormal;
    n.RpsSubstituido = { QStringLiteral("122"), QStringLiteral("A1"), trRPS };
    n.Competencia = rpsDia(2026, 12, 1);
    // The amounts fit together, so results can be checked by hand: 1500 less 100 of deductions at
    // 5% gives the ISS of 70. The expected XML shows them all with two decimals.
    TValores& v = n.Servico.Valores;
    v.ValorServicos = d("1500");
    v.ValorDeducoes = d("100");
    v.ValorPis = d("9.75");
    v.ValorCofins = d("45");
    v.ValorInss = d("16.5");
    v.ValorIr = d("22.5");
    v.ValorCsll = d("15");
    v.OutrasRetencoes = d("1.25");
    v.ValorIss = d("70");
    v.Aliquota = d("5");
    v.DescontoIncondicionado = d("10");
    v.DescontoCondicionado = d("5");
    // The enum's own number is not what goes into the XML: stNormal is expected as code 2 in
    // IssRetido, and rtTomador below as code 1.
    v.IssRetido = stNormal;
    TDadosServico& s = n.Servico;
    s.ResponsavelRetencao = rtTomador;
    s.ItemListaServico = QStringLiteral("14.01");
    s.CodigoCnae = QStringLiteral("6201501");
    s.CodigoTributacaoMunicipio = QStringLiteral("140100");
    s.CodigoNbs = QStringLiteral("115021000");
    s.Discriminacao = QStringLiteral("Manutencao mensal dos servidores");
    s.CodigoMunicipio = QStringLiteral("5300108");
    s.ExigibilidadeISS = exiExigivel;
    // This city code is a number, while CodigoMunicipio above holds the same code as text.
    s.MunicipioIncidencia = 5300108;
    s.NumeroProcesso = QStringLiteral("PROC-77");
    n.Prestador.Identificacao.CpfCnpj = QStringLiteral("12345678000195");
    // The provider has a 14-digit CNPJ and the customer below an 11-digit CPF, so the full note
    // covers both the Cnpj and the Cpf element.
    n.Prestador.Identificacao.InscricaoMunicipal = QStringLiteral("0741234");
    n.Tomador.Identificacao.CpfCnpj = QStringLiteral("12345678909");
    n.Tomador.Identificacao.InscricaoMunicipal = QStringLiteral("998877");
    n.Tomador.RazaoSocial = QStringLiteral("Joao da Silva");
    n.Tomador.Endereco.Endereco = QStringLiteral("SQN 210 Bloco A");
    n.Tomador.Endereco.Numero = QStringLiteral("101");
    n.Tomador.Endereco.Complemento = QStringLiteral("Apto 101");
    n.Tomador.Endereco.Bairro = QStringLiteral("Asa Norte");
    n.Tomador.Endereco.CodigoMunicipio = QStringLiteral("5300108");
    n.Tomador.Endereco.UF = QStringLiteral("DF");
    n.Tomador.Endereco.CEP = QStringLiteral("70862010");
    n.Tomador.Contato.Telefone = QStringLiteral("6133334444");
    n.Tomador.Contato.Email = QStringLiteral("joao@example.com");
    n.Intermediario.Identificacao.CpfCnpj = QStringLiteral("98765432000198");
    n.Intermediario.Identificacao.InscricaoMunicipal = QStringLiteral("5566");
    n.Intermediario.RazaoSocial = QStringLiteral("Intermediadora Ltda");
    n.Intermediario.CodigoMunicipio = QStringLiteral("5300108");
    n.ConstrucaoCivil.CodigoObra = QStringLiteral("OBRA-1");
    n.ConstrucaoCivil.Art = QStringLiteral("ART-9");
    // Expected in the XML as code 1, while snNao in the two fields below becomes code 2.
    // IncentivadorCultural is written under the name IncentivoFiscal.
    n.RegimeEspecialTributacao = retMicroempresaMunicipal;
    n.OptanteSimplesNacional = snNao;
    n.IncentivadorCultural = snNao;
    n.SetInformacoesComplementares(QStringLiteral("Contrato 45/2026"));
}

// Written from the ABRASF 2.04 layout as ISSNet takes it, element by element.
const char kRpsCompleto[] = "<Rps xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
                            "<InfDeclaracaoPrestacaoServico Id=\"Dec_123A1\">"
                            "<Rps><IdentificacaoRps><Numero>123</Numero><Serie>A1</Serie><Tipo>1</Tipo>"
                            "</IdentificacaoRps><DataEmissao>2026-12-10</DataEmissao><Status>1</Status>"
                            "<RpsSubstituido><Numero>122</Numero><Serie>A1</Serie><Tipo>1</Tipo></RpsSubstituido>"
                            "</Rps><Competencia>2026-12-01</Competencia>"
                            "<Servico><Valores><ValorServicos>1500.00</ValorServicos>"
                            "<ValorDeducoes>100.00</ValorDeducoes><ValorPis>9.75</ValorPis>"
                            "<ValorCofins>45.00</ValorCofins><ValorInss>16.50</ValorInss><ValorIr>22.50</ValorIr>"
                            "<ValorCsll>15.00</ValorCsll><OutrasRetencoes>1.25</OutrasRetencoes>"
                            "<ValorIss>70.00</ValorIss><Aliquota>5.00</Aliquota>"
                            "<DescontoIncondicionado>10.00</DescontoIncondicionado>"
                            "<DescontoCondicionado>5.00</DescontoCondicionado></Valores>"
                            "<IssRetido>2</IssRetido><ResponsavelRetencao>1</ResponsavelRetencao>"
                            "<ItemListaServico>14.01</ItemListaServico><CodigoCnae>6201501</CodigoCnae>"
                            "<CodigoTributacaoMunicipio>140100</CodigoTributacaoMunicipio>"
                            "<CodigoNbs>115021000</CodigoNbs>"
                            "<Discriminacao>Manutencao mensal dos servidores</Discriminacao>"
                            "<CodigoMunicipio>5300108</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS>"
                            "<MunicipioIncidencia>5300108</MunicipioIncidencia>"
                            "<NumeroProcesso>PROC-77</NumeroProcesso></Servico>"
                            "<Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"
                            "<InscricaoMunicipal>0741234</InscricaoMunicipal></Prestador>"
                            "<TomadorServico><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"
                            "<InscricaoMunicipal>998877</InscricaoMunicipal></IdentificacaoTomador>"
                            "<RazaoSocial>Joao da Silva</RazaoSocial><Endereco><Endereco>SQN 210 Bloco A</Endereco>"
                            "<Numero>101</Numero><Complemento>Apto 101</Complemento><Bairro>Asa Norte</Bairro>"
                            "<CodigoMunicipio>5300108</CodigoMunicipio><Uf>DF</Uf><Cep>70862010</Cep></Endereco>"
                            "<Contato><Telefone>6133334444</Telefone><Email>joao@example.com</Email></Contato>"
                            "</TomadorServico><Intermediario><IdentificacaoIntermediario>"
                            "<CpfCnpj><Cnpj>98765432000198</Cnpj></CpfCnpj>"
                            "<InscricaoMunicipal>5566</InscricaoMunicipal></IdentificacaoIntermediario>"
                            "<RazaoSocial>Intermediadora Ltda</RazaoSocial>"
                            "<CodigoMunicipio>5300108</CodigoMunicipio></Intermediario>"
                            "<ConstrucaoCivil><CodigoObra>OBRA-1</CodigoObra><Art>ART-9</Art></ConstrucaoCivil>"
                            "<RegimeEspecialTributacao>1</RegimeEspecialTributacao>"
                            "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
                            "<InformacoesComplementares>Contrato 45/2026</InformacoesComplementares>"
                            "</InfDeclaracaoPrestacaoServico></Rps>";

// The fields the RPS carries, as text, to compare a note with the one read back.
QStringList rpsCampos(const TNFSe& n)
{
    const TValores& v = n.Servico.Valores;
    const TDadosServico& s = n.Servico;
    // Normalising drops differences of scale, so that 1500 in the written note and 1500.00 read
    // from the XML give the same text.
    const auto dec = [](const Decimal& x) { return x.normalizado().toString(); };
    // Enums and codes are turned into numbers so that one list can hold every field and a failed
    // comparison shows the values that differ. A field left out of this list is not covered by the
    // round-trip test, so add new layout fields here as well.
    return {
        n.IdentificacaoRps.Numero,
        n.IdentificacaoRps.Serie,
        QString::number(n.IdentificacaoRps.Tipo),
        n.DataEmissaoRps.date().toString(Qt::ISODate),
        QString::number(n.StatusRps),
        n.RpsSubstituido.Numero,
        n.RpsSubstituido.Serie,
        n.Competencia.date().toString(Qt::ISODate),
        dec(v.ValorServicos),
        dec(v.ValorDeducoes),
        dec(v.ValorPis),
        dec(v.ValorCofins),
        dec(v.ValorInss),
        dec(v.ValorIr),
        dec(v.ValorCsll),
        dec(v.OutrasRetencoes),
        dec(v.ValorIss),
        dec(v.Aliquota),
        dec(v.DescontoIncondicionado),
        dec(v.DescontoCondicionado),
        QString::number(v.IssRetido),
        QString::number(s.ResponsavelRetencao),
        s.ItemListaServico,
        s.CodigoCnae,
        s.CodigoTributacaoMunicipio,
        s.CodigoNbs,
        s.Discriminacao,
        s.CodigoMunicipio,
        QString::number(s.CodigoPais),
        QString::number(s.ExigibilidadeISS),
        QString::number(s.MunicipioIncidencia),
        s.NumeroProcesso,
        n.Prestador.Identificacao.CpfCnpj,
        n.Prestador.Identificacao.InscricaoMunicipal,
        n.Tomador.Identificacao.CpfCnpj,
        n.Tomador.Identificacao.InscricaoMunicipal,
        n.Tomador.Identificacao.Nif,
        n.Tomador.RazaoSocial,
        n.Tomador.Endereco.Endereco,
        n.Tomador.Endereco.Numero,
        n.Tomador.Endereco.Complemento,
        n.Tomador.Endereco.Bairro,
        n.Tomador.Endereco.CodigoMunicipio,
        n.Tomador.Endereco.UF,
        n.Tomador.Endereco.CEP,
        QString::number(n.Tomador.Endereco.CodigoPais),
        n.Tomador.Contato.Telefone,
        n.Tomador.Contato.Email,
        n.Intermediario.Identificacao.CpfCnpj,
        n.Intermediario.Identificacao.InscricaoMunicipal,
        n.Intermediario.RazaoSocial,
        n.Intermediario.CodigoMunicipio,
        n.ConstrucaoCivil.CodigoObra,
        n.ConstrucaoCivil.Art,
        QString::number(n.RegimeEspecialTributacao),
        QString::number(n.OptanteSimplesNacional),
        QString::number(n.IncentivadorCultural),
        n.InformacoesComplementares(),
    };
}

// GoogleTest builds a new fixture for each test, so configuration and alerts do not pass from one
// test to the next. Within a test they are shared by all calls to the helpers.
class RpsISSNet : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The service list is read from text in memory and the entry for city 5300108 is loaded
        // into the provider. WebServices and Geral are references to the provider's own
        // configuration, so the writers and readers created from it work with these settings.
        const TIniMemoria ini(TextoServicosNFSe());
        CarregarURL(
            ini, QStringLiteral("5300108"), QStringLiteral("ISSNet"), false, provedor.WebServices, provedor.Geral);
    }
    // Returns a writer ready to run on the note. It keeps a pointer to n, so the note must outlive
    // it.
    std::unique_ptr<TNFSeW_ISSNet204> escritor(TNFSe& n, const QString& params = {})
    {
        // Set on each call, even when empty, so that parameters from an earlier case do not stay
        // in the shared provider. This comes before the writer is created, so they are already in
        // place by then.
        provedor.Geral.Params.SetAsString(params);
        auto w = CriarParaProvedor<TNFSeW_ISSNet204>(provedor);
        w->NFSe = &n;
        w->VersaoNFSe = ve204;
        return w;
    }
    QString gerar(TNFSe& n, const QString& params = {})
    {
        auto w = escritor(n, params);
        // EXPECT is used because the fatal ASSERT macros need a function that returns void. If
        // writing fails, the test goes on with whatever text the document holds.
        EXPECT_TRUE(w->GerarXml());
        // Replaces the alerts of the previous call; the writer is destroyed on return, so they are
        // copied out here.
        alertas = w->ListaDeAlertas;
        return w->Document().Xml().trimmed();
    }
    // Fills n from the text. A failed ASSERT here only leaves this helper: the test is marked as
    // failed, but the caller carries on with a note that may be incomplete.
    void ler(const QString& xml, TNFSe& n)
    {
        auto r = CriarParaProvedor<TNFSeR_ISSNet204>(provedor);
        r->NFSe = &n;
        r->Arquivo = xml;
        ASSERT_TRUE(r->LerXml());
    }
    teste::ProvedorTeste provedor;
    // Alerts of the latest gerar() call; ler() does not touch them.
    QStringList alertas;
};

TEST_F(RpsISSNet, NotaCompletaByteAByteENoLayout)
{
    TNFSe nota;
    rpsNotaCompleta(nota);
    const QString xml = gerar(nota);
    // Comparing the whole text also catches changes in element order, number format and namespace,
    // which searching for fragments would miss.
    EXPECT_EQ(xml, QString::fromLatin1(kRpsCompleto));
    EXPECT_TRUE(alertas.isEmpty()) << alertas.join(u'\n').toStdString();
    // The layout check returns a list of departures, so an empty list is the passing result and a
    // failure prints what is wrong.
    EXPECT_EQ(::pellurix::teste::FalhasDoLeiauteRpsISSNet(xml), QStringList());
    // The test never sets this identifier: the writer stores it in the note while generating. Its
    // prefix is "Rps_", while the declaration in the XML carries "Dec_" with the same number and
    // series.
    EXPECT_EQ(nota.InfID.ID, QStringLiteral("Rps_123A1"));

    const QString esquema = QDir(dfe::teste::pastaEsquemasNFSe()).filePath(QStringLiteral("ISSNet/2.04/nfse.xsd"));
    // Stops here when the schema is missing, so that this is reported by itself and not as a
    // validation error.
    ASSERT_TRUE(QFileInfo::exists(esquema)) << "schemas/nfse/ISSNet/2.04/nfse.xsd não está no projeto";
    // The RPS is validated inside a batch request, with a quantity of 1 to match the single RPS in
    // the list. Its own xmlns is removed because it inherits the same namespace from the outer
    // element. The removal works on a copy, since remove() changes the string in place.
    const QString lote = QStringLiteral("<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
                                        "<LoteRps Id=\"L1\" versao=\"2.04\"><NumeroLote>1</NumeroLote><Prestador>"
                                        "<CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"
                                        "<InscricaoMunicipal>0741234</InscricaoMunicipal></Prestador>"
                                        "<QuantidadeRps>1</QuantidadeRps><ListaRps>")
        + QString(xml).remove(QStringLiteral(" xmlns=\"http://www.abrasf.org.br/nfse.xsd\""))
        + QStringLiteral("</ListaRps></LoteRps></EnviarLoteRpsEnvio>");
    EXPECT_EQ(dfe::teste::validarEsquema(lote, esquema), QString());
}

// One row of the writer's table: a change applied to the full note, and the XML fragments that
// must or must not appear afterwards. The defaults let a row stop after the members it needs.
struct RpsCaso {
    const char* nome;
    std::function<void(TNFSe&)> ajustar;
    std::vector<const char*> presentes = {};
    std::vector<const char*> ausentes = {};
    const char* alerta = nullptr; // the one alert, on this element, and its layout departure
    // Provider parameters for this row; the empty default also clears those of the row before.
    const char* params = "";
};

TEST_F(RpsISSNet, CasosDoEscritor)
{
    // Turns the customer into a foreign one, with state and city left to the caller. Two rows use
    // it with the same city code 9999999: with state "EX" the writer must use NifTomador and
    // EnderecoExterior, while with "DF" it must keep the ordinary address and leave both out. The
    // state therefore decides the form, not the city code.
    const auto estrangeiro = [](TNFSe& n, const char* uf, const char* municipio) {
        n.Tomador.Identificacao.CpfCnpj.clear();
        n.Tomador.Identificacao.InscricaoMunicipal.clear();
        n.Tomador.Identificacao.Nif = QStringLiteral("A12345");
        n.Tomador.RazaoSocial = QStringLiteral("John Smith");
        // Clears the whole address first, so that the number, district and postal code of the full
        // note do not end up in the foreign one.
        n.Tomador.Endereco = {};
        n.Tomador.Endereco.Endereco = QStringLiteral("10 Downing St London");
        n.Tomador.Endereco.UF = QString::fromLatin1(uf);
        n.Tomador.Endereco.CodigoMunicipio = QString::fromLatin1(municipio);
        n.Tomador.Endereco.CodigoPais = 1628;
        n.Tomador.Contato = {};
        // The service has a country of its own, expected right after its city code in both foreign
        // rows.
        n.Servico.CodigoPais = 1628;
    };
    // Several rows check how values are brought into the layout's form: a rate of 0.05 becomes
    // 5.00, items "1401" and "14,01" become 14.01, "101" becomes 01.01, and a CNPJ loses its
    // punctuation. Without an RPS number the inner Rps group disappears, Competencia comes first
    // and the identifier shrinks to "Dec_A1". An empty description is the one row that expects an
    // alert: its element is still written, but empty.
    const RpsCaso casos[] = {
        { "sem número de RPS", [](TNFSe& n) { n.IdentificacaoRps.Numero.clear(); },
            { "<InfDeclaracaoPrestacaoServico Id=\"Dec_A1\"><Competencia>" }, { "<IdentificacaoRps>" } },
        { "data do RPS vazia", [](TNFSe& n) { n.DataEmissao = rpsDia(2026, 12, 9); },
            { "<DataEmissao>2026-12-09</DataEmissao>" } },
        { "data do RPS própria", [](TNFSe& n) { n.DataEmissaoRps = rpsDia(2026, 12, 8); },
            { "<DataEmissao>2026-12-08</DataEmissao>" } },
        { "alíquota fracionária", [](TNFSe& n) { n.Servico.Valores.Aliquota = d("0.05"); },
            { "<Aliquota>5.00</Aliquota>" } },
        { "item 1401", [](TNFSe& n) { n.Servico.ItemListaServico = QStringLiteral("1401"); },
            { "<ItemListaServico>14.01</ItemListaServico>" } },
        { "item com vírgula", [](TNFSe& n) { n.Servico.ItemListaServico = QStringLiteral("14,01"); },
            { "<ItemListaServico>14.01</ItemListaServico>" } },
        { "item 101", [](TNFSe& n) { n.Servico.ItemListaServico = QStringLiteral("101"); },
            { "<ItemListaServico>01.01</ItemListaServico>" } },
        { "tomador EX com NIF", [&](TNFSe& n) { estrangeiro(n, "EX", "9999999"); },
            { "<TomadorServico><NifTomador>A12345</NifTomador><RazaoSocial>John Smith</RazaoSocial>"
              "<EnderecoExterior><CodigoPais>1628</CodigoPais>"
              "<EnderecoCompletoExterior>10 Downing St London</EnderecoCompletoExterior></EnderecoExterior>"
              "</TomadorServico>",
                "<CodigoMunicipio>5300108</CodigoMunicipio><CodigoPais>1628</CodigoPais><ExigibilidadeISS>" },
            { "<Endereco>" } },
        { "município 9999999 sem UF EX", [&](TNFSe& n) { estrangeiro(n, "DF", "9999999"); },
            { "<Endereco><Endereco>10 Downing St London</Endereco><CodigoMunicipio>9999999</CodigoMunicipio>"
              "<Uf>DF</Uf></Endereco>",
                "</CodigoMunicipio><CodigoPais>1628</CodigoPais><ExigibilidadeISS>" },
            { "NifTomador", "EnderecoExterior" } },
        { "tomador só com nome",
            [](TNFSe& n) {
                // Resets every customer group, so the expected fragment proves that
                // identification, address and contact are left out when empty, not written as
                // empty elements.
                n.Tomador = {};
                n.Tomador.RazaoSocial = QStringLiteral("Maria");
            },
            { "<TomadorServico><RazaoSocial>Maria</RazaoSocial></TomadorServico>" } },
        { "sem regime especial", [](TNFSe& n) { n.RegimeEspecialTributacao = retNenhum; }, {},
            { "RegimeEspecialTributacao" } },
        { "tomador com CNPJ", [](TNFSe& n) { n.Tomador.Identificacao.CpfCnpj = QStringLiteral("11.222.333/0001-81"); },
            { "<IdentificacaoTomador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>" } },
        { "discriminação vazia", [](TNFSe& n) { n.Servico.Discriminacao.clear(); },
            { "<Discriminacao></Discriminacao><CodigoMunicipio>" }, {}, "Discriminacao" },
        { "Simples Nacional sem alíquota, com parâmetro",
            [](TNFSe& n) {
                // With this parameter a zero rate is still written, as 0.00, for a Simples
                // Nacional taxpayer. The next row has the same note without the parameter and
                // expects no Aliquota element.
                n.OptanteSimplesNacional = snSim;
                n.Servico.Valores.Aliquota = Decimal();
            },
            { "<Aliquota>0.00</Aliquota>" }, {}, nullptr, "TagAliquotaObrigSN:" },
        { "Simples Nacional sem alíquota, sem parâmetro",
            [](TNFSe& n) {
                // The same change as in the row above; only the missing parameter makes the
                // difference.
                n.OptanteSimplesNacional = snSim;
                n.Servico.Valores.Aliquota = Decimal();
            },
            {}, { "<Aliquota>" } },
    };
    for (const RpsCaso& caso : casos) {
        // Adds the row's name to any failure below, since every row runs the same assertions.
        SCOPED_TRACE(caso.nome);
        // Each row starts from a new full note, so changes do not pile up from one row to the
        // next.
        TNFSe nota;
        rpsNotaCompleta(nota);
        caso.ajustar(nota);
        const QString xml = gerar(nota, QString::fromLatin1(caso.params));
        for (const char* trecho : caso.presentes)
            EXPECT_TRUE(xml.contains(QString::fromLatin1(trecho))) << trecho << "\n" << xml.toStdString();
        for (const char* trecho : caso.ausentes)
            EXPECT_FALSE(xml.contains(QString::fromLatin1(trecho))) << trecho;
        // Every row goes through the layout check, so a fragment in the right form but in the
        // wrong place is still reported.
        const QStringList falhas = ::pellurix::teste::FalhasDoLeiauteRpsISSNet(xml);
        if (caso.alerta) {
            // The size is asserted before first() is called, which needs a list that is not empty.
            // A failure here ends the whole test, including the rows that follow.
            ASSERT_EQ(falhas.size(), 1);
            EXPECT_TRUE(falhas.first().contains(QString::fromLatin1(caso.alerta))) << falhas.first().toStdString();
            // The writer has to report the same element as the layout check, once and with the
            // message for a missing value.
            ASSERT_EQ(alertas.size(), 1) << alertas.join(u'\n').toStdString();
            EXPECT_TRUE(alertas.first().contains(QString::fromLatin1(caso.alerta)));
            EXPECT_TRUE(alertas.first().contains(QStringLiteral("Nenhum valor informado")));
        } else {
            EXPECT_EQ(falhas, QStringList());
            EXPECT_TRUE(alertas.isEmpty()) << alertas.join(u'\n').toStdString();
        }
    }
}

TEST_F(RpsISSNet, RpsLidoDeVoltaIgual)
{
    // The first variant reads back the full note. The second covers what that one cannot: a
    // foreign customer, ISS withheld, a line break in the text and groups that are left out.
    const std::function<void(TNFSe&)> variantes[] = {
        [](TNFSe&) {},
        [](TNFSe& n) {
            n.Tomador = {};
            n.Tomador.Identificacao.Nif = QStringLiteral("A12345");
            n.Tomador.RazaoSocial = QStringLiteral("John Smith");
            n.Tomador.Endereco.Endereco = QStringLiteral("10 Downing St London");
            // The foreign address in the XML has no state element, so the reader has to restore
            // "EX" by itself.
            n.Tomador.Endereco.UF = QStringLiteral("EX");
            n.Tomador.Endereco.CodigoPais = 1628;
            n.Servico.CodigoPais = 1628;
            n.Servico.Valores.IssRetido = stRetencao;
            // The CR LF pair has to come back exactly, whatever form the writer gives it in the
            // XML.
            n.Servico.Discriminacao = QStringLiteral("Linha um\r\nLinha dois");
            n.RegimeEspecialTributacao = retNenhum;
            // Empty groups are not written, so reading must leave these fields at the defaults of
            // a new TNFSe.
            n.Intermediario = {};
            n.ConstrucaoCivil = {};
        },
    };
    for (const auto& variar : variantes) {
        TNFSe escrita;
        rpsNotaCompleta(escrita);
        variar(escrita);
        const QString xml = gerar(escrita);
        TNFSe lida;
        ler(xml, lida);
        // The fields of the written note are collected after gerar(), so anything the writer
        // changed in it is part of the comparison.
        EXPECT_EQ(rpsCampos(lida), rpsCampos(escrita)) << xml.toStdString();
    }
}

// An NFS-e as the service returns it, around the declaration of the full note.
QString rpsNfse(bool dentroDeCompNfse, const QString& valoresNfse, const QString& depoisDaNota = {})
{
    // Reuses the expected RPS text, so the NFS-e tests read the same data that the writer test
    // checks.
    QString declaracao = QString::fromLatin1(kRpsCompleto);
    // Drops the outer Rps start tag with its namespace, which is declared again on the new root
    // below.
    declaracao = declaracao.mid(declaracao.indexOf(QLatin1String("<InfDeclaracaoPrestacaoServico")));
    // Removes only the last closing tag, the partner of the start tag cut above; the inner Rps
    // group keeps its own.
    declaracao.chop(int(QStringLiteral("</Rps>").size()));
    const QString nota = QStringLiteral("<Nfse versao=\"2.04\"><InfNfse Id=\"nfse45\"><Numero>45</Numero>"
                                        "<CodigoVerificacao>AB12-CD34</CodigoVerificacao>"
                                        "<DataEmissao>2026-12-10T14:30:00</DataEmissao>"
                                        "<OutrasInformacoes>Linha um;Linha dois</OutrasInformacoes>"
                                        "<UrlNfse>https://nfse.example/n?a=1&amp;b=2</UrlNfse>")
        + valoresNfse
        + QStringLiteral("<PrestadorServico><IdentificacaoPrestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"
                         "<InscricaoMunicipal>0741234</InscricaoMunicipal></IdentificacaoPrestador>"
                         "<RazaoSocial>Servicos A &amp; B Ltda</RazaoSocial></PrestadorServico>"
                         "<OrgaoGerador><CodigoMunicipio>5300108</CodigoMunicipio><Uf>DF</Uf></OrgaoGerador>"
                         "<DeclaracaoPrestacaoServico>")
        + declaracao + QStringLiteral("</DeclaracaoPrestacaoServico></InfNfse></Nfse>");
    const QString ns = QStringLiteral(" xmlns=\"http://www.abrasf.org.br/nfse.xsd\"");
    // Position 5 is right after "<Nfse", so the namespace becomes the first attribute, before
    // versao. In this form depoisDaNota is not used, because there is no outer element to hold it.
    if (!dentroDeCompNfse)
        return QString(nota).insert(5, ns);
    // The extra content goes next to Nfse inside CompNfse, where the cancellation test puts its
    // group.
    return QStringLiteral("<CompNfse") + ns + QLatin1Char('>') + nota + depoisDaNota + QStringLiteral("</CompNfse>");
}

TEST_F(RpsISSNet, NfseDiretaOuDentroDeCompNfse)
{
    // The base of 1390 is 1500 less 100 of deductions and 10 of unconditional discount, and 5% of
    // it is 69.50. The rate is given as a fraction to check that the reader turns it into 5.
    const QString valores = QStringLiteral("<ValoresNfse><BaseCalculo>1390.00</BaseCalculo><Aliquota>0.05</Aliquota>"
                                           "<ValorIss>69.50</ValorIss><ValorLiquidoNfse>1300.00</ValorLiquidoNfse>"
                                           "</ValoresNfse>");
    // The reader must give the same note whether Nfse is the root or is inside CompNfse.
    for (bool dentro : { false, true }) {
        TNFSe lida;
        ler(rpsNfse(dentro, valores), lida);
        EXPECT_EQ(lida.Numero, QStringLiteral("45"));
        EXPECT_EQ(lida.InfID.ID, QStringLiteral("nfse45"));
        EXPECT_EQ(lida.CodigoVerificacao, QStringLiteral("AB12-CD34"));
        // Unlike the RPS date, the NFS-e date keeps its time of day.
        EXPECT_EQ(lida.DataEmissao, QDateTime(QDate(2026, 12, 10), QTime(14, 30)));
        // The semicolon in the service's text is read as a line break.
        EXPECT_EQ(lida.OutrasInformacoes, QStringLiteral("Linha um\r\nLinha dois"));
        EXPECT_EQ(lida.Link, QStringLiteral("https://nfse.example/n?a=1&b=2"));
        EXPECT_EQ(lida.ValoresNfse.Aliquota, d("5"));
        EXPECT_EQ(lida.ValoresNfse.ValorIss, d("69.50"));
        EXPECT_EQ(lida.ValoresNfse.ValorLiquidoNfse, d("1300"));
        EXPECT_EQ(lida.Prestador.RazaoSocial, QStringLiteral("Servicos A & B Ltda"));
        EXPECT_EQ(lida.OrgaoGerador.Uf, QStringLiteral("DF"));
        // From here on the values come from the declaration inside the NFS-e, so both levels have
        // to end up in the same note.
        EXPECT_EQ(lida.IdentificacaoRps.Numero, QStringLiteral("123"));
        EXPECT_EQ(lida.Servico.Valores.ValorServicos, d("1500"));
        EXPECT_EQ(lida.Tomador.RazaoSocial, QStringLiteral("Joao da Silva"));
        // No cancellation group was added, so the note must stay in the normal state.
        EXPECT_EQ(lida.SituacaoNfse, snNormal);
    }
}

TEST_F(RpsISSNet, LinkTiradoDasOutrasInformacoes)
{
    QString xml = rpsNfse(true, {});
    // Must match the element in rpsNfse() exactly. If that text changes, nothing is removed here
    // and the link would still come from UrlNfse.
    xml.remove(QStringLiteral("<UrlNfse>https://nfse.example/n?a=1&amp;b=2</UrlNfse>"));
    xml.replace(QStringLiteral("Linha um;Linha dois"), QStringLiteral("Consulte http://nfse.example/45 no portal"));
    TNFSe lida;
    ler(xml, lida);
    // Only the address is taken from the sentence: the words before it and everything after the
    // following space are dropped.
    EXPECT_EQ(lida.Link, QStringLiteral("http://nfse.example/45"));
}

TEST_F(RpsISSNet, ValorLiquidoCorrigido)
{
    // 1500 less the federal withholdings (108.75), other withholdings (1.25) and both discounts (15).
    const struct {
        // Null leaves the element out altogether, a different input from an element holding zero.
        const char* informado;
        const char* esperado;
    } casos[] = { { nullptr, "1375" }, { "0", "1375" }, { "9999.00", "1375" }, { "1300.00", "1300" } };
    // A net amount that is missing, zero or as high as 9999.00 gives way to the calculated 1375,
    // while 1300.00 is plausible and is kept even though it differs from the calculation.
    for (const auto& caso : casos) {
        const QString liquido = caso.informado
            ? QStringLiteral("<ValorLiquidoNfse>%1</ValorLiquidoNfse>").arg(QString::fromLatin1(caso.informado))
            : QString();
        TNFSe lida;
        ler(rpsNfse(true,
                QStringLiteral("<ValoresNfse><ValorIss>70.00</ValorIss>") + liquido + QStringLiteral("</ValoresNfse>")),
            lida);
        EXPECT_EQ(lida.Servico.Valores.ValorLiquidoNfse, d(caso.esperado)) << (caso.informado ? caso.informado : "-");
        // The corrected amount has to appear in both places that hold it, the service values and
        // the NFS-e values.
        EXPECT_EQ(lida.ValoresNfse.ValorLiquidoNfse, d(caso.esperado));
        // The sum of PIS 9.75, COFINS 45, INSS 16.50, IR 22.50 and CSLL 15.
        EXPECT_EQ(lida.Servico.Valores.RetencoesFederais, d("108.75"));
        // 1500 less the two discounts, 10 and 5; withholdings do not reduce this total.
        EXPECT_EQ(lida.Servico.Valores.ValorTotalNotaFiscal, d("1485"));
    }
}

TEST_F(RpsISSNet, CancelamentoEPaisDoTomador)
{
    TNFSe cancelada;
    // The cancellation needs the CompNfse form, because it stands beside Nfse and not inside it.
    ler(rpsNfse(true, {},
            QStringLiteral("<NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento><IdentificacaoNfse>"
                           "<Numero>45</Numero><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"
                           "<CodigoMunicipio>5300108</CodigoMunicipio></IdentificacaoNfse>"
                           "<CodigoCancelamento>2</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
                           "<DataHora>2026-12-11T09:00:00</DataHora></Confirmacao></NfseCancelamento>")),
        cancelada);
    // The state comes from the cancellation group alone; the Nfse part is the same kind of text
    // that reads as normal in the earlier test.
    EXPECT_EQ(cancelada.SituacaoNfse, snCancelado);
    EXPECT_EQ(cancelada.NfseCancelamento.DataHora, QDateTime(QDate(2026, 12, 11), QTime(9, 0)));
    EXPECT_EQ(cancelada.NfseCancelamento.Pedido.IdentificacaoNfse.CpfCnpj, QStringLiteral("12345678000195"));
    EXPECT_EQ(cancelada.NfseCancelamento.Pedido.CodigoCancelamento, QStringLiteral("2"));

    // Both countries are read with the same state, DF, in the ordinary address. Code 1058 keeps
    // it, while 1628 makes the reader replace it with "EX".
    for (const auto& [pais, uf] : { std::pair { 1058, "DF" }, std::pair { 1628, "EX" } }) {
        TNFSe lida;
        // The text is a bare RPS without a namespace and with few elements, so the reader must
        // also cope with groups that are absent.
        ler(QStringLiteral("<Rps><InfDeclaracaoPrestacaoServico><TomadorServico><RazaoSocial>X</RazaoSocial>"
                           "<Endereco><Uf>DF</Uf></Endereco><EnderecoExterior><CodigoPais>%1</CodigoPais>"
                           "<EnderecoCompletoExterior>Rua Longe 1</EnderecoCompletoExterior></EnderecoExterior>"
                           "</TomadorServico></InfDeclaracaoPrestacaoServico></Rps>")
                .arg(pais),
            lida);
        EXPECT_EQ(lida.Tomador.Endereco.UF, QString::fromLatin1(uf)) << pais;
        // The full foreign address goes into the street field for both countries, whatever happens
        // to the state.
        EXPECT_EQ(lida.Tomador.Endereco.Endereco, QStringLiteral("Rua Longe 1"));
    }
}

TEST_F(RpsISSNet, ErrosDaLeitura)
{
    TNFSe nota;
    // One reader serves all the inputs below; only Arquivo changes between attempts, so it must
    // remain usable after an exception.
    auto r = CriarParaProvedor<TNFSeR_ISSNet204>(provedor);
    r->NFSe = &nota;
    r->Arquivo.clear();
    // Caught by hand because the message is checked too. FAIL() covers the case where nothing is
    // thrown and ends the test.
    try {
        r->LerXml();
        FAIL() << "texto vazio lido";
    } catch (const EDfxDFeException& e) {
        EXPECT_EQ(e.mensagem(), t("Arquivo xml não carregado."));
    }
    // These texts are not empty but contain no element, and must be reported with a different
    // message from the one for empty text.
    for (const char* semElemento : { "<?xml version=\"1.0\"?>", "<!-- nada -->" }) {
        r->Arquivo = QString::fromLatin1(semElemento);
        try {
            r->LerXml();
            FAIL() << "texto sem elemento lido";
        } catch (const EDfxDFeException& e) {
            EXPECT_EQ(e.mensagem(), t("Arquivo xml vazio.")) << semElemento;
        }
    }

    // An answer naming a local file through an external entity is refused before the parser runs.
    QTemporaryDir pasta;
    // Without a folder there would be no file to refer to, and the checks below would prove
    // nothing.
    ASSERT_TRUE(pasta.isValid());
    const QString segredo = pasta.filePath(QStringLiteral("segredo.txt"));
    QFile arquivo(segredo);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("SEGREDO-LOCAL");
    // Closing writes the content to disk, so the file the entity names really holds the marker
    // text.
    arquivo.close();
    r->Arquivo = QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE CompNfse [<!ENTITY s SYSTEM \"file://%1\">]>"
                                "<CompNfse><Nfse><InfNfse><Numero>&s;</Numero></InfNfse></Nfse></CompNfse>")
                     .arg(segredo);
    EXPECT_THROW(r->LerXml(), EDfxDFeException);
    // Besides the exception, the note must not hold the file's text, which would show that the
    // entity had been expanded before the refusal.
    EXPECT_FALSE(nota.Numero.contains(QLatin1String("SEGREDO")));
}

} // namespace
} // namespace pellurix::dfe::nfse
