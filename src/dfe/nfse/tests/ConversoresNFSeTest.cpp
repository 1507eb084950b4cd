/*
 * Checks the tables that turn the provider's enumerations into layout codes and descriptions, and
 * codes back into enumerations. The conversions are called directly on a provider double, with no
 * XML or network. The first test goes through the irregular entries: empty codes, unknown codes,
 * values out of range and tables whose order differs from the enumeration. The second writes out
 * whole ranges of codes, to be compared with what the layout accepts.
 */
#include "dfe/nfse/tests/ProvedorTeste.h"

#include <gtest/gtest.h>

namespace pellurix::dfe::nfse {
namespace {

TEST(ConversoresNFSe, CasosDasTabelasDoProvedor)
{
    teste::ProvedorTeste p;
    bool ok = false;

    // An empty code is valid and means no. An unknown one still returns a value, snSim here, and
    // only the flag tells that it was not recognized, so callers must look at it.
    EXPECT_EQ(p.StrToSimNao(ok, QString()), snNao);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.StrToSimNao(ok, QStringLiteral("3")), snSim);
    EXPECT_FALSE(ok);
    EXPECT_EQ(p.SimNaoToStr(snNao), QStringLiteral("2"));
    EXPECT_EQ(p.SimNaoDescricao(snNao), QStringLiteral("Não"));

    // The last matching entry wins: an empty code is "none", not the provider.
    EXPECT_EQ(p.StrToResponsavelRetencao(ok, QString()), rtNenhum);
    EXPECT_TRUE(ok);
    // The provider and "none" share the empty code, so writing rtPrestador and reading it back
    // gives rtNenhum. Only the description keeps them apart.
    EXPECT_EQ(p.ResponsavelRetencaoToStr(rtPrestador), QString());
    EXPECT_EQ(p.ResponsavelRetencaoDescricao(rtPrestador), QStringLiteral("3 - Prestador"));
    EXPECT_EQ(p.ResponsavelRetencaoDescricao(rtNenhum), QString());

    EXPECT_EQ(p.TipoRPSToStr(trNenhum), QStringLiteral("0"));
    EXPECT_EQ(p.SituacaoTributariaToStr(stNenhum), QString());
    EXPECT_EQ(p.StrToSituacaoTributaria(ok, QString()), stNenhum);
    EXPECT_EQ(p.SituacaoTributariaDescricao(stSubstituicao), QStringLiteral("3 - Substituicao"));

    EXPECT_EQ(p.RegimeEspecialTributacaoToStr(retNenhum), QString());
    EXPECT_EQ(p.RegimeEspecialTributacaoToStr(retOutros), QStringLiteral("14"));
    // One past the last value: the answer is an empty text, not a read beyond the table.
    EXPECT_EQ(p.RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao(retOutros + 1)), QString());
    EXPECT_EQ(p.RegimeEspecialTributacaoDescricao(retSimplesNacional), QStringLiteral("9 - Simples Nacional"));
    EXPECT_EQ(p.RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao(retOutros + 1)), QString());
    EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, QString()), retNenhum);

    // Table order, not value order.
    EXPECT_EQ(p.TipoDeducaoToStr(TTipoDeducao(5)), QStringLiteral("3"));
    EXPECT_EQ(p.TipoDeducaoToStr(TTipoDeducao(3)), QStringLiteral("4"));
    EXPECT_EQ(p.TipoDeducaoToStr(TTipoDeducao(2)), QString());
    EXPECT_EQ(p.StrToTipoDeducao(ok, QStringLiteral("6")), TTipoDeducao(4));
    EXPECT_EQ(p.CondicaoPagamentoToStr(TCondicao(3)), QStringLiteral("5"));
    EXPECT_EQ(p.StrToCondicaoPagamento(ok, QStringLiteral("4")), TCondicao(4));

    // The codes of this table are letters, and the lower case one has its own meaning.
    EXPECT_EQ(p.StrToTributacao(ok, QStringLiteral("t")), TTributacao(5));
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.TributacaoDescricao(ttMEI), QStringLiteral("M - Micro Empreendedor Individual(MEI)"));
    EXPECT_EQ(p.SituacaoTribToStr(tsFixo), QString());
    EXPECT_EQ(p.StrToSituacaoTrib(ok, QStringLiteral("IM")), tsImune);
    EXPECT_EQ(p.TipoTributacaoRPSToStr(ttSimplesNacional), QString());
    EXPECT_EQ(p.StrToTipoTributacaoRPS(ok, QStringLiteral("v")), ttTribforaMunSuspensa);
    // Another unknown code that returns a value together with a false flag.
    EXPECT_EQ(p.StrToTipoPessoa(ok, QStringLiteral("9")), tpPFNaoIdentificada);
    EXPECT_FALSE(ok);
    EXPECT_EQ(p.SituacaoLoteRpsDescricao(sLoteProcessadoErro), QStringLiteral("Lote Processado com Erro"));
    EXPECT_EQ(p.StrToSituacaoLoteRps(ok, QStringLiteral("4")), sLoteProcessadoSucesso);
    EXPECT_EQ(p.ExigibilidadeISSDescricao(exiISSFixo), QStringLiteral("8 - ISS Fixo"));

    // The number in the description is not the one in the enumerator's name: no52 shows 9 and
    // no114 shows 104.
    EXPECT_EQ(p.NaturezaOperacaoDescricao(no52), QStringLiteral("9 - Tributacao No Municipio Sem Retenção de ISS"));
    EXPECT_EQ(
        p.NaturezaOperacaoDescricao(no114), QStringLiteral("104 - ISS devido para origem prestado outro Município"));
    EXPECT_EQ(p.NaturezaOperacaoDescricao(no0), QString());
    EXPECT_EQ(p.NaturezaOperacaoDescricao(noNenhum), QString());
}

// What the ISSNet messages can carry, for the check against the layout's enumerations.
TEST(ConversoresNFSe, CodigosQueOLeiauteRecebe)
{
    teste::ProvedorTeste p;
    QStringList regimes, exigibilidades, tipos;
    // The loops rely on the enumerators being consecutive; a value inserted between the ends
    // changes the joined text and fails the test. The leading comma in the expected list is the
    // empty code of retNenhum.
    for (int v = retNenhum; v <= retOutros; ++v)
        regimes << p.RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao(v));
    for (int v = exiExigivel; v <= exiISSFixo; ++v)
        exigibilidades << p.ExigibilidadeISSToStr(TnfseExigibilidadeISS(v));
    // The zero comes last because trNenhum closes the enumeration, although its code is the
    // lowest.
    for (int v = trRPS; v <= trNenhum; ++v)
        tipos << p.TipoRPSToStr(TTipoRPS(v));
    EXPECT_EQ(regimes.join(QLatin1Char(',')), QStringLiteral(",1,2,3,4,5,6,7,8,9,10,11,12,13,14"));
    EXPECT_EQ(exigibilidades.join(QLatin1Char(',')), QStringLiteral("1,2,3,4,5,6,7,8"));
    EXPECT_EQ(tipos.join(QLatin1Char(',')), QStringLiteral("1,2,3,0"));
    // Codes are joined without a separator: "12" means 1 for the first value and 2 for the second.
    EXPECT_EQ(p.SimNaoToStr(snSim) + p.SimNaoToStr(snNao), QStringLiteral("12"));
    EXPECT_EQ(p.StatusRPSToStr(srNormal) + p.StatusRPSToStr(srCancelado), QStringLiteral("12"));
    EXPECT_EQ(p.SituacaoTributariaToStr(stRetencao) + p.SituacaoTributariaToStr(stNormal)
            + p.SituacaoTributariaToStr(stSubstituicao),
        QStringLiteral("123"));
    EXPECT_EQ(
        p.ResponsavelRetencaoToStr(rtTomador) + p.ResponsavelRetencaoToStr(rtIntermediario), QStringLiteral("12"));
}

} // namespace
} // namespace pellurix::dfe::nfse
