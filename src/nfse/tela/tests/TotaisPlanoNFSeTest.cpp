// The amounts of the service and the payment plan of the NFS-e screen, without a database.
#include "nfse/tela/PlanoPagamentoNFSe.h"
#include "nfse/tela/TotaisNFSe.h"
#include "shared/financeiro/Parcelamento.h"
#include "testsupport/Literais.h"

#include <gtest/gtest.h>

namespace pellurix::nfse {
namespace {

using ::pellurix::teste::d;

// Worked example for the totals: the base is 1000.00 - 100.00 - 50.00 = 850.00, and 2% of it gives
// an ISS of 17.00. The conditional discount of 30.00 stays out of the base but lowers the net
// value. It is returned by value, so a test can alter its copy without disturbing another case.
ValoresServicoNFSe totaisExemplo()
{
    ValoresServicoNFSe v;
    v.valorServicos = d("1000.00");
    v.descontoIncondicionado = d("100.00");
    v.deducoes = d("50.00");
    v.descontoCondicionado = d("30.00");
    v.aliquotaISS = d("2");
    return v;
}

// Crosses ISS withholding with the switch that zeroes the ISS. The net value is 1000.00 less both
// discounts, 870.00; the deductions of 50.00 reduce the base and not the net. A withheld ISS comes
// off as well: 870.00 - 17.00 = 853.00.
TEST(TotaisNFSe, BaseIssDescontosELiquidoComESemRetencaoDoIss)
{
    struct Caso {
        bool issRetido;
        bool zerarValorIss;
        const char* iss;
        const char* issRetidoValor;
        const char* liquido;
    };
    const Caso casos[] = {
        { false, false, "17.00", "0", "870.00" }, { true, false, "17.00", "17.00", "853.00" },
        { false, true, "0", "0", "870.00" }, // the switch zeroes the ISS whatever the rate
        { true, true, "17.00", "17.00", "853.00" }, // but not an ISS withheld
    };
    for (const Caso& c : casos) {
        ValoresServicoNFSe v = totaisExemplo();
        v.issRetido = c.issRetido;
        RegraTotaisNFSe regra;
        regra.zerarValorISS = c.zerarValorIss;
        // The result is the warning about a net value that is not positive, so false is the
        // ordinary outcome here.
        EXPECT_FALSE(Calcula_Totais_Valores(v, regra));
        EXPECT_EQ(v.baseCalculo, d("850.00"));
        EXPECT_EQ(v.valorISS, d(c.iss)) << c.issRetido << c.zerarValorIss;
        EXPECT_EQ(v.issRetidoValor, d(c.issRetidoValor));
        // Unconditional plus conditional discount, 100.00 + 30.00; the deductions are not counted
        // as a discount.
        EXPECT_EQ(v.totalDescontos, d("130.00"));
        EXPECT_EQ(v.valorLiquido, d(c.liquido)) << c.issRetido << c.zerarValorIss;
    }
}

// The same document goes through successive recalculations, so each step starts from the values
// the previous one left in v.
TEST(TotaisNFSe, RetencoesSeguemOPercentualSoEnquantoTravadasENumDocumentoNovo)
{
    ValoresServicoNFSe v = totaisExemplo();
    RegraTotaisNFSe regra;
    regra.calcularRetencoesPadrao = true;
    // The percentage applies to the full service value, not to the ISS base: 0.65% of 1000.00 is
    // 6.50, while 850.00 would give 5.53. The net then falls from 870.00 to 863.50.
    regra.percentuais[RetPIS] = d("0.65");
    Calcula_Totais_Valores(v, regra);
    EXPECT_EQ(v.retencoes[RetPIS], d("6.50"));
    EXPECT_EQ(v.valorLiquido, d("863.50")); // a withholding lowers the net value

    // Unlocked, the typed value stays.
    regra.retencaoDesbloqueada[RetPIS] = true;
    v.retencoes[RetPIS] = d("9.99");
    Calcula_Totais_Valores(v, regra);
    EXPECT_EQ(v.retencoes[RetPIS], d("9.99"));

    // A stored document being altered keeps its withholdings.
    regra = RegraTotaisNFSe {};
    // The fresh rule has also dropped the unlock flag, so what preserves the 4.00 is
    // calcularRetencoesPadrao being off, even with a percentage present.
    regra.percentuais[RetPIS] = d("0.65");
    v.retencoes[RetPIS] = d("4.00");
    Calcula_Totais_Valores(v, regra);
    EXPECT_EQ(v.retencoes[RetPIS], d("4.00"));

    // No value: the locked withholdings are zeroed, the totals stay.
    ValoresServicoNFSe semValor = v;
    // With a zero service value the calculation stops before the totals, so the net stays at the
    // 866.00 (870.00 - 4.00) of the copied document.
    semValor.valorServicos = Decimal();
    Calcula_Totais_Valores(semValor, regra);
    EXPECT_EQ(semValor.retencoes[RetPIS], Decimal());
    EXPECT_EQ(semValor.valorLiquido, v.valorLiquido);
}

// Two separate checks: the calculation warns when the net reaches zero, here 100.00 - 100.00, and
// Descontos_Excedem_Valor compares discounts and deductions together with the service value.
TEST(TotaisNFSe, LiquidoNuloAvisaEDescontosIguaisAoValorSaoRecusados)
{
    ValoresServicoNFSe v;
    v.valorServicos = d("100.00");
    v.descontoCondicionado = d("100.00");
    EXPECT_TRUE(Calcula_Totais_Valores(v, {}));
    EXPECT_TRUE(Descontos_Excedem_Valor(v)); // the test is "greater than or equal"
    v.descontoCondicionado = d("60.00");
    // The deductions count in this check although they do not lower the net: 60.00 + 40.00 reaches
    // 100.00 and is refused, while one cent less, 99.99, passes.
    v.deducoes = d("40.00");
    EXPECT_TRUE(Descontos_Excedem_Valor(v));
    v.deducoes = d("39.99");
    EXPECT_FALSE(Descontos_Excedem_Valor(v));
}

// Three digits gain a leading zero before the point is inserted, and a code already formatted is
// returned unchanged. A single digit or an empty text gives no value, so callers must test the
// result before using it.
TEST(TotaisNFSe, CodigoLC)
{
    EXPECT_EQ(Normaliza_Codigo_LC(QStringLiteral("602")), QStringLiteral("06.02"));
    EXPECT_EQ(Normaliza_Codigo_LC(QStringLiteral("0602")), QStringLiteral("06.02"));
    EXPECT_EQ(Normaliza_Codigo_LC(QStringLiteral("14.01")), QStringLiteral("14.01"));
    EXPECT_FALSE(Normaliza_Codigo_LC(QStringLiteral("6")));
    EXPECT_FALSE(Normaliza_Codigo_LC(QString()));
}

// Follows one plan through its states: empty, a single line, two lines and empty again. The order
// matters, as each adjustment acts on the lines left by the one before.
TEST(PlanoPagamentoNFSe, LinhaPadraoSegueOLiquidoEDuasLinhasNaoMudam)
{
    const QDate hoje(2026, 3, 10);
    PlanoPagamentoNFSe plano;
    // On an empty plan the adjustment creates the line itself, with plan 1 and today as due date;
    // later calls only move its value.
    plano.ajustarPadrao(d("300.00"), QStringLiteral("A VISTA"), hoje);
    ASSERT_EQ(plano.linhas().size(), 1);
    EXPECT_EQ(plano.linhas().first().codigoPlano, 1);
    EXPECT_EQ(plano.linhas().first().vencimento.date(), hoje);
    plano.ajustarPadrao(d("350.00"), QStringLiteral("A VISTA"), hoje);
    EXPECT_EQ(plano.linhas().first().valor, d("350.00"));

    // A single line of another plan keeps its plan and date and takes the value.
    plano.carregar(
        { LinhaPlanoTelaNFSe { 3, QStringLiteral("CARTAO"), QDateTime(QDate(2026, 4, 1), QTime(0, 0)), d("300.00") } });
    plano.ajustarPadrao(d("320.00"), QStringLiteral("A VISTA"), hoje);
    EXPECT_EQ(plano.linhas().first().codigoPlano, 3);
    EXPECT_EQ(plano.linhas().first().vencimento.date(), QDate(2026, 4, 1));
    EXPECT_EQ(plano.linhas().first().valor, d("320.00"));
    EXPECT_TRUE(plano.alterado());

    // From the second line on the split is the user's, so adjusting to 500.00 changes nothing and
    // the total stays 320.00 + 10.00 = 330.00.
    plano.acrescentar(LinhaPlanoTelaNFSe { 2, QStringLiteral("CHEQUE"), QDateTime(hoje, QTime(0, 0)), d("10.00") });
    plano.ajustarPadrao(d("500.00"), QStringLiteral("A VISTA"), hoje);
    EXPECT_EQ(plano.total(), d("330.00"));
    // The difference is an unsigned amount, with the direction in ultrapassou: 500.00 - 330.00
    // lacks 170.00, and 330.00 - 300.00 is 30.00 too much.
    const DiferencaPlano falta = plano.diferenca(d("500.00"));
    EXPECT_FALSE(falta.ultrapassou);
    EXPECT_EQ(falta.valor, d("170.00"));
    const DiferencaPlano passou = plano.diferenca(d("300.00"));
    EXPECT_TRUE(passou.ultrapassou);
    EXPECT_EQ(passou.valor, d("30.00"));

    // A zero net value clears the plan even with two lines, the one case where the adjustment
    // touches a divided plan.
    plano.ajustarPadrao(Decimal(), QStringLiteral("A VISTA"), hoje);
    EXPECT_TRUE(plano.linhas().isEmpty());
}

// Replaces the lookup of plan names, so the generator runs without a database and the name shows
// which code it asked for.
QString nomePlanoTeste(int codigo)
{
    return QStringLiteral("PLANO %1").arg(codigo);
}

// The specification text is parsed first and the instalments are generated from the result. The
// parse gives no value for an empty text, so it is asserted before being dereferenced.
TEST(PlanoPagamentoNFSe, ParcelasACadaDiasComESemEntrada)
{
    const QDateTime agora(QDate(2026, 3, 10), QTime(9, 30));
    const std::optional<EspecificacaoParcelas> tres
        = Le_Especificacao_Parcelas(QStringLiteral("CN|3|000005+30^*10/03/2026-0"));
    ASSERT_TRUE(tres);
    const ParcelasGeradas g = Gera_Parcelas_NFSe(*tres, d("100.00"), QDate(2026, 3, 10), agora, 2, nomePlanoTeste);
    ASSERT_EQ(g.linhas.size(), 3);
    // 100.00 / 3 leaves one cent over, which here goes to the first instalment, so the three still
    // add up to 100.00.
    EXPECT_EQ(g.linhas.at(0).valor, d("33.34"));
    EXPECT_EQ(g.linhas.at(1).valor, d("33.33"));
    EXPECT_EQ(g.linhas.at(2).valor, d("33.33"));
    EXPECT_EQ(g.linhas.at(0).vencimento.date(), QDate(2026, 3, 10));
    // Intervals are counted in days, not months: 60 days after 10 March is 9 May.
    EXPECT_EQ(g.linhas.at(2).vencimento.date(), QDate(2026, 5, 9));
    EXPECT_EQ(g.linhas.at(0).nomePlano, QStringLiteral("PLANO 5"));

    // The dialog writes the down payment with a decimal point.
    const std::optional<EspecificacaoParcelas> entrada
        = Le_Especificacao_Parcelas(QStringLiteral("CS|2|000005+30^1*10/03/2026-40.00"));
    ASSERT_TRUE(entrada);
    const ParcelasGeradas e = Gera_Parcelas_NFSe(*entrada, d("100.00"), QDate(2026, 3, 10), agora, 2, nomePlanoTeste);
    // The down payment is a line of its own besides the two instalments. It takes the current date
    // and time, and the remaining 60.00 is split into 2 x 30.00, the first due on the starting
    // date itself and not 30 days later.
    ASSERT_EQ(e.linhas.size(), 3);
    EXPECT_EQ(e.linhas.at(0).valor, d("40.00"));
    EXPECT_EQ(e.linhas.at(0).codigoPlano, 1);
    EXPECT_EQ(e.linhas.at(0).vencimento, agora);
    EXPECT_EQ(e.linhas.at(1).valor, d("30.00"));
    EXPECT_EQ(e.linhas.at(2).valor, d("30.00"));
    EXPECT_EQ(e.linhas.at(1).vencimento.date(), QDate(2026, 3, 10));

    EXPECT_FALSE(Le_Especificacao_Parcelas(QString()));
}

// The plan's instalments are the NF-e's and the order's: 10,00 in 16 is eight of 0,62 and eight of 0,63.
TEST(PlanoPagamentoNFSe, ParcelasPelaRegraDeTodosOsPlanos)
{
    const std::optional<EspecificacaoParcelas> e
        = Le_Especificacao_Parcelas(QStringLiteral("CS|16|000005+30^1*10/03/2026-5.00"));
    ASSERT_TRUE(e);
    const ParcelasGeradas g = Gera_Parcelas_NFSe(
        *e, d("15.00"), QDate(2026, 3, 10), QDateTime(QDate(2026, 3, 10), QTime(9, 30)), 2, nomePlanoTeste);
    // One down payment plus 16 instalments; only the 10.00 left after the 5.00 is divided.
    ASSERT_EQ(g.linhas.size(), 17);
    EXPECT_EQ(g.linhas.at(0).valor, d("5.00"));
    QList<Decimal> parcelas;
    // Starts at 1 to leave the down payment out of the comparison with the shared division.
    for (qsizetype i = 1; i < g.linhas.size(); ++i)
        parcelas << g.linhas.at(i).valor;
    EXPECT_EQ(parcelas, DivideEmParcelas(d("10.00"), 16, 2));
    EXPECT_EQ(parcelas.first(), d("0.62"));
    EXPECT_EQ(parcelas.last(), d("0.63"));
}

// Monthly instalments keep the day asked for, 31, and fall back only in months that lack it. March
// returns to 31, so each date comes from the original day and not from the previous, shortened
// one.
TEST(PlanoPagamentoNFSe, ParcelasNoDiaDoMesRecuamAoUltimoDiaEPulamOPassado)
{
    const std::optional<EspecificacaoParcelas> e
        = Le_Especificacao_Parcelas(QStringLiteral("TN|3|000005+31^*31/01/2028-0"));
    ASSERT_TRUE(e);
    const ParcelasGeradas g = Gera_Parcelas_NFSe(
        *e, d("90.00"), QDate(2028, 1, 31), QDateTime(QDate(2028, 1, 20), QTime(8, 0)), 2, nomePlanoTeste);
    ASSERT_EQ(g.linhas.size(), 3);
    EXPECT_EQ(g.linhas.at(0).vencimento.date(), QDate(2028, 1, 31));
    EXPECT_EQ(g.linhas.at(1).vencimento.date(), QDate(2028, 2, 29)); // leap year
    EXPECT_EQ(g.linhas.at(2).vencimento.date(), QDate(2028, 3, 31));

    // Today after the first date: the month moves on.
    const ParcelasGeradas tarde = Gera_Parcelas_NFSe(
        *e, d("90.00"), QDate(2028, 1, 31), QDateTime(QDate(2028, 2, 5), QTime(8, 0)), 2, nomePlanoTeste);
    // On 5 February the date of 31 January has gone by, so the series begins on 29 February and
    // the later instalments shift with it.
    EXPECT_EQ(tarde.linhas.at(0).vencimento.date(), QDate(2028, 2, 29));
    EXPECT_EQ(tarde.linhas.at(1).vencimento.date(), QDate(2028, 3, 31));
}

} // namespace
} // namespace pellurix::nfse
