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
        // by the items' values, the cents left to the largest remainders (the later of equal ones)
        { { "10", "10", "10" }, "30", "10", "3.33 3.33 3.34" },
        { { "1", "1", "1", "1", "1" }, "5", "0.02", "0.00 0.00 0.00 0.01 0.01" },
        { { "1", "1", "1" }, "3", "0.05", "0.01 0.02 0.02" },
        { { "1", "1", "1", "1" }, "4", "0.06", "0.01 0.01 0.02 0.02" },
        // unequal items: each by its value, not in equal parts
        { { "1", "99" }, "100", "10", "0.10 9.90" },
        { { "8", "2" }, "10", "1", "0.80 0.20" },
    };
    for (const auto& c : casos) {
        NotaEntrada nota = notaCom(c.valores, c.produtos, c.desconto);
        RateiaDescontosNF(nota, log);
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
    RateiaDescontosNF(nota, log);
    // 6,33 off shared by value (1,00 + 2,00 + 3,33): 9,00 / 18,00 (own base 100,00) / 30,00, each item's value
    // after its own discount as the note carries it
    EXPECT_EQ(nota.itens[0].VR_PIS_Q09, d("0.15"));
    EXPECT_EQ(nota.itens[1].VR_PIS_Q09, d("1.65"));
    EXPECT_EQ(nota.itens[2].VR_PIS_Q09, d("0.50"));
    EXPECT_EQ(nota.itens[0].VR_COFINS_S11, d("0.68"));
    EXPECT_EQ(nota.itens[1].VR_COFINS_S11, d("7.60"));
    EXPECT_EQ(nota.itens[2].VR_COFINS_S11, d("2.28"));
    EXPECT_EQ(nota.totais.vrTotPIS, d("2.30"));
    EXPECT_EQ(nota.totais.vrTotCOFINS, d("10.56"));
}

TEST_F(RateioDescontos, DescontoSempreFechaSemPergunta)
{
    // Shares whose rounding once left the items' sum apart from the NF's (a discount of a few cents, a negative
    // one) now add up to it, with no question to the user.
    for (const char* desconto : { "0.03", "-0.02", "0.07" }) {
        NotaEntrada nota = notaCom({ "1", "1", "1", "1", "1" }, "5", desconto);
        RateiaDescontosNF(nota, log);
        Decimal soma;
        for (const ItemNF& i : nota.itens)
            soma += i.DESCONTO_I17;
        EXPECT_EQ(soma, d(desconto)) << desconto;
    }
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

} // namespace
} // namespace pellurix::nfe
