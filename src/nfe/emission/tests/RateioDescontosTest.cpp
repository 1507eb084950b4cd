#include "nfe/emission/RateioDescontosNF.h"
#include "nfe/emission/tests/ApoioGravacaoNF.h"
#include "shared/mensagens/MensagensRoteirizadas.h"

namespace pellurix::nfe {
namespace {

class RateioDescontos : public BaseGravacaoNF {
protected:
    NotaEntrada notaCom(std::initializer_list<const char*> valores, const char* produtos, const char* desconto)
    {
        NotaEntrada nota;
        for (const char* v : valores)
            nota.itens << item("P1", "5,102", "1", v);
        nota.totalProdutos = d(produtos);
        nota.totais.descVr = d(desconto);
        return nota;
    }
    static QStringList descontos(const NotaEntrada& nota)
    {
        QStringList r;
        for (const ItemNF& i : nota.itens)
            r << i.DESCONTO_I17.toString(2);
        return r;
    }
};

TEST_F(RateioDescontos, ItensSomamODescontoDaNF)
{
    const struct {
        std::initializer_list<const char*> valores;
        const char* produtos;
        const char* desconto;
        const char* esperado;
    } casos[] = {
        // a cent short goes to the first item
        { { "10", "10", "10" }, "30", "10", "3.34 3.33 3.33" },
        // shares rounding to nothing: the whole discount on the first item
        { { "1", "1", "1", "1", "1" }, "5", "0.02", "0.02 0.00 0.00 0.00 0.00" },
        // each share rounds up: the excess taken back a cent per item from the first
        { { "1", "1", "1" }, "3", "0.05", "0.01 0.02 0.02" },
        { { "1", "1", "1", "1" }, "4", "0.06", "0.01 0.01 0.02 0.02" },
        // no products total: no fraction, the discount on the first item
        { { "8", "2" }, "0", "1", "1.00 0.00" },
    };
    for (const auto& c : casos) {
        NotaEntrada nota = notaCom(c.valores, c.produtos, c.desconto);
        ASSERT_TRUE(RateiaDescontosNF(nota, log));
        EXPECT_EQ(descontos(nota).join(QLatin1Char(' ')), QString::fromLatin1(c.esperado)) << c.desconto;
    }
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

TEST_F(RateioDescontos, PisECofinsDosItensETotais)
{
    NotaEntrada nota = notaCom({ "10", "20", "33.33" }, "63.33", "6.33");
    for (ItemNF& i : nota.itens) {
        i.ALIQ_PIS = d("1.65");
        i.ALIQ_COFINS = d("7.6");
    }
    nota.itens[1].VR_BC_PIS_Q07 = d("100");
    nota.itens[1].VR_BC_COFINS_S08 = d("100");
    nota.totais.vrTotPIS = d("999");
    ASSERT_TRUE(RateiaDescontosNF(nota, log));
    // 10 % off: 9,00 / 18,00 (own base 100,00) / 29,997
    EXPECT_EQ(nota.itens[0].VR_PIS_Q09, d("0.15"));
    EXPECT_EQ(nota.itens[1].VR_PIS_Q09, d("1.65"));
    EXPECT_EQ(nota.itens[2].VR_PIS_Q09, d("0.49"));
    EXPECT_EQ(nota.itens[0].VR_COFINS_S11, d("0.68"));
    EXPECT_EQ(nota.itens[1].VR_COFINS_S11, d("7.60"));
    EXPECT_EQ(nota.itens[2].VR_COFINS_S11, d("2.28"));
    EXPECT_EQ(nota.totais.vrTotPIS, d("2.29"));
    EXPECT_EQ(nota.totais.vrTotCOFINS, d("10.56"));
}

TEST_F(RateioDescontos, DescontoQueNaoFechaPergunta)
{
    // A negative discount's excess has no item cent to come from: the sums stay apart and the user is asked.
    for (const int resposta : { RespNao, RespSim }) {
        NotaEntrada nota = notaCom({ "1", "1", "1", "1", "1" }, "5", "-0.02");
        nota.pagina = PaginaFechamento;
        mensagens().responder(resposta);
        EXPECT_EQ(RateiaDescontosNF(nota, log), resposta == RespSim);
        EXPECT_EQ(nota.pagina, resposta == RespSim ? int(PaginaFechamento) : int(PaginaItens));
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("REGRAVE SUA NF"));
    }
}

} // namespace
} // namespace pellurix::nfe
