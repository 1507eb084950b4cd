/*
 * Fixes the starting values of the NFS-e document, what its Clear keeps or resets, and how a
 * public link is built from a template. The link tests share a fixture holding one filled document
 * and one set of parameters; they change a field or two and then call link, which stores the
 * template and builds the address. Markers between percent signs are replaced by document values,
 * while the rest of the template is left as it is.
 */
#include "dfe/nfse/modelo/LinkNFSe.h"
#include "dfe/nfse/modelo/NFSe.h"
#include "testsupport/Literais.h"

#include <gtest/gtest.h>

namespace pellurix::dfe::nfse {
namespace {

using ::pellurix::teste::d;
using ::pellurix::teste::t;

TEST(ModeloNFSe, DocumentoNovoTemOsPadroes)
{
    TNFSe nfse;
    EXPECT_EQ(nfse.NaturezaOperacao, no1);
    EXPECT_EQ(nfse.RegimeEspecialTributacao, retNenhum);
    EXPECT_EQ(nfse.OptanteSimplesNacional, snNao);
    EXPECT_EQ(nfse.OptanteMEISimei, snNao);
    EXPECT_EQ(nfse.IncentivadorCultural, snNao);
    EXPECT_EQ(nfse.StatusRps, srNormal);
    EXPECT_EQ(nfse.SituacaoNfse, snNormal);
    EXPECT_EQ(nfse.EmpreitadaGlobal, EgOutros);
    EXPECT_EQ(nfse.OptanteSN, osnNaoOptante);
    EXPECT_EQ(nfse.Servico.Valores.IssRetido, stNormal);
    EXPECT_EQ(nfse.Servico.ExigibilidadeISS, exiExigivel);
    EXPECT_EQ(nfse.IdentificacaoRps.Tipo, trRPS);
    // Amounts start at zero, whereas an unset date is an invalid QDateTime and has to be tested
    // with isValid.
    EXPECT_TRUE(nfse.Servico.Valores.ValorServicos.isZero());
    EXPECT_TRUE(nfse.ValorCredito.isZero());
    EXPECT_FALSE(nfse.DataEmissao.isValid());
    EXPECT_EQ(nfse.Servico.ItemServico.New().Unidade, QStringLiteral("UN"));
}

TEST(ModeloNFSe, ClearEsvaziaAsListasEGuardaOQueAEmissaoFixou)
{
    TNFSe nfse;
    // The type differs from the default trRPS, so the reset by Clear can be seen. The same goes
    // for the other values filled in here.
    nfse.IdentificacaoRps = { QStringLiteral("12"), QStringLiteral("A"), trCupom };
    nfse.RpsSubstituido = { QStringLiteral("11"), QStringLiteral("A"), trCupom };
    nfse.Producao = snNao;
    nfse.PercentualCargaTributaria = d("13.45");
    nfse.ValorCargaTributariaEstadual = d("2.10");
    nfse.tpEmit = teTomador;
    nfse.Numero = QStringLiteral("99");
    nfse.NaturezaOperacao = no51;
    nfse.SetInformacoesComplementares(QStringLiteral("obs"));
    nfse.NfseCancelamento.DataHora = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    nfse.Servico.ItemServico.New().Descricao = QStringLiteral("Revisão");
    nfse.Servico.Deducao.New();
    nfse.CondicaoPagamento.Parcelas.New();
    nfse.email.New();

    // Clear is not a full reset: fields such as Producao, tpEmit and the tax burden values survive
    // it. Code that reuses a document has to set those again.
    nfse.Clear();

    EXPECT_EQ(nfse.Servico.ItemServico.Count(), 0);
    EXPECT_EQ(nfse.Servico.Deducao.Count(), 0);
    EXPECT_EQ(nfse.CondicaoPagamento.Parcelas.Count(), 0);
    EXPECT_EQ(nfse.email.Count(), 0);
    // Number and series stay but the type returns to trRPS, so the identification is only partly
    // reset. The substituted RPS below loses its number and series.
    EXPECT_EQ(nfse.IdentificacaoRps.Numero, QStringLiteral("12"));
    EXPECT_EQ(nfse.IdentificacaoRps.Serie, QStringLiteral("A"));
    EXPECT_EQ(nfse.IdentificacaoRps.Tipo, trRPS);
    EXPECT_TRUE(nfse.RpsSubstituido.Numero.isEmpty());
    EXPECT_TRUE(nfse.RpsSubstituido.Serie.isEmpty());
    EXPECT_EQ(nfse.Producao, snNao);
    EXPECT_EQ(nfse.PercentualCargaTributaria, d("13.45"));
    EXPECT_EQ(nfse.ValorCargaTributariaEstadual, d("2.10"));
    EXPECT_EQ(nfse.tpEmit, teTomador);
    EXPECT_TRUE(nfse.Numero.isEmpty());
    EXPECT_EQ(nfse.NaturezaOperacao, no1);
    EXPECT_TRUE(nfse.InformacoesComplementares().isEmpty());
    EXPECT_FALSE(nfse.NfseCancelamento.DataHora.isValid());
}

TEST(ModeloNFSe, ListaAtribuidaPassaAoDocumento)
{
    TNFSe nfse;
    // This item must disappear: the assigned list replaces the old one, giving 2 items and not 3.
    nfse.Quartos.New();
    TQuartoCollection quartos;
    quartos.New().QtdHospedes = 2;
    quartos.New();
    nfse.SetQuartos(std::move(quartos));
    ASSERT_EQ(nfse.Quartos.Count(), 2);
    EXPECT_EQ(nfse.Quartos.GetItem(0).QtdHospedes, 2);
}

// Holds a document whose values make each substitution recognizable. The verification code has
// punctuation to strip, and the service and net amounts differ, 200.00 and 180.50, so the link
// shows which of them was used.
class LinkNFSe : public ::testing::Test {
protected:
    LinkNFSe()
    {
        nfse.CodigoVerificacao = QStringLiteral("AB-12.3");
        nfse.Numero = QStringLiteral("57");
        nfse.DataEmissao = QDateTime(QDate(2024, 3, 5), QTime(14, 30));
        nfse.Prestador.Identificacao.CpfCnpj = QStringLiteral("12345678000195");
        nfse.Prestador.Identificacao.InscricaoMunicipal = QStringLiteral("0741");
        nfse.Servico.Valores.ValorServicos = d("200.00");
        nfse.Servico.Valores.ValorLiquidoNfse = d("180.50");
    }
    QString link(const QString& modelo)
    {
        // Overwrites the production template on each call; the other parameters keep what the test
        // set before.
        parametros.ProLinkURL = modelo;
        return MontarLinkNFSe(nfse, &parametros);
    }
    TNFSe nfse;
    TLinkNFSeParam parametros;
};

TEST_F(LinkNFSe, MarcadoresTrocadosPeloDocumento)
{
    // The less obvious cases: an empty date format falls back to DD/MM/YYYY, a date marker with no
    // closing percent sign stays as written, and %ValorServico% takes the net amount, 180.50,
    // written without its final zero.
    const struct {
        const char* modelo;
        const char* esperado;
    } casos[] = {
        { "https://x/c?v=%CodVerif%", "https://x/c?v=AB-12.3" },
        { "https://x/c?v=%CodVerifSoAlfanum%", "https://x/c?v=AB123" },
        { "https://x/c?d=%DataEmissao:DD/MM/YYYY%&n=%NumeroNFSe%", "https://x/c?d=05/03/2024&n=57" },
        { "https://x/c?d=%DataEmissao:%", "https://x/c?d=05/03/2024" },
        { "https://x/c?d=%DataEmissao:YYYYMMDD", "https://x/c?d=%DataEmissao:YYYYMMDD" },
        { "https://x/c?valor=%ValorServico%", "https://x/c?valor=180.5" },
        { "https://x/c?c=%CnpjComMascara%&i=%InscMunic%", "https://x/c?c=12.345.678/0001-95&i=0741" },
    };
    for (const auto& caso : casos)
        EXPECT_EQ(link(QString::fromUtf8(caso.modelo)), QString::fromUtf8(caso.esperado)) << caso.modelo;
}

TEST_F(LinkNFSe, MunicipioSoComLetrasEDigitosEmMinusculas)
{
    // Accented letters are dropped and not replaced by plain ones, and the space goes too: "São"
    // leaves "so" and "José" leaves "jos".
    parametros.xMunicipio = t("São José");
    EXPECT_EQ(link(QStringLiteral("https://%xMunicipio%.x/c")), QStringLiteral("https://sojos.x/c"));
}

TEST_F(LinkNFSe, ValoresNaoMudamOEndereco)
{
    // Characters with a meaning in a query string are percent-encoded in the value, "&" as %26,
    // "=" as %3D and the space as %20. The template's own "&n=1" must remain a separator.
    nfse.CodigoVerificacao = QStringLiteral("A&b=1 2");
    EXPECT_EQ(link(QStringLiteral("https://x/c?v=%CodVerif%&n=1")), QStringLiteral("https://x/c?v=A%26b%3D1%202&n=1"));
}

TEST_F(LinkNFSe, AmbienteEscolheOModeloESemParametrosNadaSeMonta)
{
    parametros.HomLinkURL = QStringLiteral("https://homologa/%NumeroNFSe%");
    // In these parameters 1 selects the homologation template, even though link also fills in the
    // production one.
    parametros.Ambiente = 1;
    EXPECT_EQ(link(QStringLiteral("https://producao/%NumeroNFSe%")), QStringLiteral("https://homologa/57"));
    // Without parameters there is no template, and the result is an empty string, not an error.
    EXPECT_EQ(MontarLinkNFSe(nfse, nullptr), QString());
}

} // namespace
} // namespace pellurix::dfe::nfse
