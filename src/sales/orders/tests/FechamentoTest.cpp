/*
 * Checks the arithmetic that closes an order: totals and change, instalments and their due dates,
 * the tolerance between payment plans and total, receivable numbers, and the sharing of a
 * surcharge among the items. Amounts are written as decimal text, so no expected value passes
 * through binary floating point. The tests share no fixture and can run in any order.
 */
#include "sales/orders/fechamento/Parcelas.h"
#include "sales/orders/fechamento/RateioAcrescimo.h"
#include "sales/orders/fechamento/TotaisFechamento.h"
#include "sales/orders/gravacao/DuplicatasPedido.h"

#include <gtest/gtest.h>
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

using ::pellurix::teste::d;

// Text that does not fit the pattern gives an invalid QDate, not an error, so a typing slip in a
// case has to be looked for here.
QDate dia(const char* texto)
{
    return QDate::fromString(QString::fromLatin1(texto), QStringLiteral("dd/MM/yyyy"));
}

TEST(Fechamento, TotaisDescontosEDinheiro)
{
    struct Caso {
        const char *produtos, *descPerc, *descVr, *acrescimo, *frete, *cartao, *dinheiroDigitado;
        bool manter;
        const char *subTotal, *liquido, *dinheiro, *troco;
    };
    // First row: 200 less 10 % is 180, plus 5 of surcharge is 185, plus 12 of freight is 197. A
    // card payment of 50 leaves 147 in cash; one of 250 leaves no cash and 250 - 197 = 53 of
    // change.
    const Caso casos[] = {
        { "200", "10", "0", "5", "12", "0", "0", false, "185", "197", "197", "0" },
        { "200", "10", "0", "5", "12", "50", "0", false, "185", "197", "147", "0" },
        { "200", "10", "0", "5", "12", "250", "0", false, "185", "197", "0", "53" }, // cash never negative
        { "0", "0", "0", "3", "2", "0", "0", false, "3", "5", "5", "0" }, // empty order
        { "80", "0", "0", "0", "0", "50", "50", true, "80", "80", "50", "20" }, // typed cash kept: change
        { "100", "0", "10", "0", "0", "0", "0", false, "90", "90", "90", "0" },
        // 7,5 % of 75,00 is 5,625: money-rounded where it is computed, so the net total is money too.
        { "75", "7.5", "0", "0", "0", "0", "0", false, "69.37", "69.37", "69.37", "0" },
    };
    for (const Caso& c : casos) {
        EntradaFechamento e { d(c.produtos), d(c.descPerc), d(c.descVr), d(c.acrescimo), d(c.frete), {}, c.manter };
        e.pagamentos.cartaoCred = d(c.cartao);
        // Counts only when manter is set: 50 by card and 50 typed against 80 give 20 of change.
        // Otherwise the cash is worked out from what the card leaves.
        e.pagamentos.dinheiro = d(c.dinheiroDigitado);
        const TotaisFechamento t = CalculaTotaisFechamento(e);
        EXPECT_EQ(t.subTotal, d(c.subTotal)) << c.produtos << " " << c.cartao;
        EXPECT_EQ(t.totalLiquido, d(c.liquido)) << c.produtos << " " << c.cartao;
        EXPECT_EQ(t.pagamentos.dinheiro, d(c.dinheiro)) << c.produtos << " " << c.cartao;
        EXPECT_EQ(t.troco, d(c.troco)) << c.produtos << " " << c.cartao;
    }
    EXPECT_EQ(TotDescPercent(d("200"), d("10"), d("0")), d("0.1"));
    // An order worth nothing gives zero instead of a division by zero.
    EXPECT_EQ(TotDescPercent(d("0"), d("10"), d("5")), d("0"));
    EXPECT_EQ(TotalProdutosPed({ d("10.125"), d("0.00") }), d("10.12")); // half to even
    // Here the half cent goes up, 5.625 to 5.63, while the product total above goes to the even
    // cent. The 69.37 in the table depends on it: 75 - 5.63.
    EXPECT_EQ(DescontoTotal_VrPed(d("75"), d("7.5"), d("0")), d("5.63"));
}

TEST(Fechamento, DivisaoEmParcelasEspalhaORestoCentavoACentavo)
{
    // An empty esperado means that the split is refused and the list comes back empty.
    struct Caso {
        const char* total;
        int partes, casas;
        std::vector<const char*> esperado;
    };
    // 100 / 3 rounds to 33.33, three of them make 99.99, and the first takes the missing cent. For
    // 0.05 each share rounds up to 0.02, making 0.06, so the first gives a cent back.
    const Caso casos[] = {
        { "100", 3, 2, { "33.34", "33.33", "33.33" } },
        { "100", 3, 3, { "33.334", "33.333", "33.333" } },
        { "0.05", 3, 2, { "0.01", "0.02", "0.02" } }, // the first takes the (negative) remainder
        { "90", 3, 2, { "30", "30", "30" } },
        // 0,065 each rounds to 0,07: ten instalments give back a cent, none falls to zero or below.
        { "1.30", 20, 2,
            { "0.06", "0.06", "0.06", "0.06", "0.06", "0.06", "0.06", "0.06", "0.06", "0.06", "0.07", "0.07", "0.07",
                "0.07", "0.07", "0.07", "0.07", "0.07", "0.07", "0.07" } },
        // Less than a cent each, or a total with a fraction of a cent: no split.
        { "0.19", 20, 2, {} },
        { "69.375", 3, 2, {} },
    };
    for (const Caso& c : casos) {
        const QList<Decimal> partes = DivideEmParcelas(d(c.total), c.partes, c.casas);
        ASSERT_EQ(partes.size(), qsizetype(c.esperado.size()));
        Decimal soma;
        for (qsizetype i = 0; i < partes.size(); ++i) {
            EXPECT_EQ(partes[i], d(c.esperado[size_t(i)])) << c.total << " parte " << i;
            soma += partes[i];
        }
        if (!partes.isEmpty()) {
            EXPECT_EQ(soma, d(c.total));
        }
    }
}

TEST(Fechamento, SerieDeParcelasVencimentosEEntrada)
{
    // The parts of this test change this one request in turn and keep the rest of it, so their
    // order matters.
    PedidoParcelas p;
    p.totalLiquido = d("100");
    p.quantidade = 3;
    p.planoParcelas = 8;
    p.planoEntrada = 1;
    p.dataDocumento = dia("10/01/2024");
    p.hoje = dia("10/01/2024");
    p.inicio = dia("10/02/2024");
    p.dias = 30;

    // Every 30 days from the start date.
    QList<LinhaPagamento> l = GeraParcelas(p);
    ASSERT_EQ(l.size(), 3);
    // The step counts days, not months: 30 days after 10/02 in a leap year is 11/03, and 30 more
    // is 10/04.
    EXPECT_EQ(l[0].vencimento, dia("10/02/2024"));
    EXPECT_EQ(l[1].vencimento, dia("11/03/2024"));
    EXPECT_EQ(l[2].vencimento, dia("10/04/2024"));
    EXPECT_EQ(l[0].valor, d("33.34"));
    EXPECT_EQ(l[0].ordem, 1);

    // A 10,00 down payment: ORDEM 0, due today, then three instalments of 30,00.
    p.entrada = d("10");
    l = GeraParcelas(p);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0].ordem, 0);
    EXPECT_EQ(l[0].tipo, QLatin1Char('E'));
    EXPECT_EQ(l[0].codigoPlano, 1);
    EXPECT_EQ(l[0].vencimento, p.hoje);
    EXPECT_EQ(l[0].valor, d("10"));
    // The down payment holds row 0, so an instalment's index equals its ordem.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(l[i].valor, d("30"));
        EXPECT_EQ(l[i].ordem, i);
    }

    // Day 31 of every month: February is walked back to its last day (29 in a leap year).
    struct Caso {
        const char *inicio, *hoje;
        std::vector<const char*> esperado;
    };
    // The cut to a shorter month is not carried on: after 29/02 the series returns to 31/03.
    const Caso casos[] = {
        { "31/01/2024", "10/01/2024", { "31/01/2024", "29/02/2024", "31/03/2024" } },
        { "31/01/2023", "10/01/2023", { "31/01/2023", "28/02/2023", "31/03/2023" } },
        // The first date is already past: the whole series moves one month on.
        { "31/01/2024", "05/02/2024", { "29/02/2024", "31/03/2024", "30/04/2024" } },
    };
    // The down payment left from above would add a fourth row.
    p.entrada = Decimal();
    p.modo = ModoVencimento::TodoDia;
    // In this mode dias is the day of the month, no longer an interval.
    p.dias = 31;
    for (const Caso& c : casos) {
        p.inicio = dia(c.inicio);
        p.hoje = dia(c.hoje);
        p.dataDocumento = p.hoje;
        l = GeraParcelas(p);
        ASSERT_EQ(l.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(l[i].vencimento, dia(c.esperado[size_t(i)])) << c.inicio << " hoje " << c.hoje << " #" << i;
    }
}

TEST(Fechamento, TotalDosPlanosToleraUmCentavo)
{
    const auto linhas = [](const char* valor) { return QList<LinhaPagamento> { { 1, 1, {}, {}, d(valor), {} } }; };
    // An empty text means accepted; otherwise the result is the message to show.
    EXPECT_TRUE(VerificaTotalPlanos(d("120"), d("0"), false, linhas("120.01"), 2).isEmpty());
    EXPECT_FALSE(VerificaTotalPlanos(d("120"), d("0"), false, linhas("120.02"), 2).isEmpty());
    // Outside the Federal District the cash line holds the change too.
    EXPECT_TRUE(VerificaTotalPlanos(d("120"), d("30"), false, linhas("150"), 2).isEmpty());
    // With the flag set the lines must match 120 alone, although there is 30 of change.
    EXPECT_TRUE(VerificaTotalPlanos(d("120"), d("30"), true, linhas("120"), 2).isEmpty());
    EXPECT_EQ(VerificaTotalPlanos(d("120"), d("0"), false, linhas("119.95"), 2),
        QStringLiteral("A soma dos planos de pgto [Total Planos] tem que ser igual ao Total Líquido+Troco do "
                       "documento, diferença de 0,05 e o tolerado é de R$ 0,01 para mais ou para menos "
                       "(msg-201407011053)."));
}

TEST(Fechamento, NumeroDaDuplicataPelaNatureza)
{
    // The two numbers are the instalment and the instalment count, padded to two digits.
    // PROMISSORIA and CARNE show both after a prefix; BOLETO shows the instalment alone.
    EXPECT_EQ(
        numeroDuplicata(QStringLiteral("PROMISSORIA"), QStringLiteral("345"), 1, 1), QStringLiteral("NP345-01/01"));
    EXPECT_EQ(numeroDuplicata(QStringLiteral("CARNE"), QStringLiteral("345"), 2, 3), QStringLiteral("CN345-02/03"));
    EXPECT_EQ(numeroDuplicata(QStringLiteral("BOLETO"), QStringLiteral("345"), 2, 3), QStringLiteral("345/02"));
    EXPECT_EQ(numeroDuplicata(QStringLiteral("ACUMULATIVO  "), QStringLiteral("PED01-7"), 1, 1),
        QStringLiteral("PED01-7/01"));
    EXPECT_TRUE(numeroDuplicata(QStringLiteral("DINHEIRO"), QStringLiteral("345"), 1, 1).isEmpty());
    EXPECT_TRUE(numeroDuplicata(QStringLiteral("CHEQ PRE"), QStringLiteral("345"), 1, 1).isEmpty());
}

} // namespace
} // namespace pellurix

namespace pellurix {
namespace {

TEST(Fechamento, AcrescimoRateadoPelosItensSomaOAcrescimo)
{
    struct Caso {
        const char* acrescimo;
        std::vector<const char*> totais;
        std::vector<const char*> partes;
    };
    // 1.00 over 30 gives 0.33 for each 10, and the last item takes the rest, 1.00 - 0.66 = 0.34.
    // In the third case 16 % of 0.04 is 0.0064, rounded to 0.01, so four items already use up the
    // 0.04.
    const Caso casos[] = {
        { "1.00", { "10", "10", "10" }, { "0.33", "0.33", "0.34" } },
        { "2.00", { "10", "10", "10" }, { "0.67", "0.67", "0.66" } },
        // The fifth share is cut to zero: the running sum would pass the surcharge.
        { "0.04", { "16", "16", "16", "16", "16", "20" }, { "0.01", "0.01", "0.01", "0.01", "0.00", "0.00" } },
        { "0", { "10", "20" }, { "0", "0" } },
    };
    for (const Caso& c : casos) {
        Decimal total;
        for (const char* t : c.totais)
            total += Decimal::fromString(QString::fromLatin1(t));
        // The object keeps a running sum, so each case needs a new one and the items go in order.
        // Positions start at 1; the one equal to the item count takes the remainder.
        RateioAcrescimo rateio(Decimal::fromString(QString::fromLatin1(c.acrescimo)), total, int(c.totais.size()));
        for (size_t i = 0; i < c.totais.size(); ++i)
            EXPECT_EQ(rateio.parte(Decimal::fromString(QString::fromLatin1(c.totais[i])), int(i + 1)),
                Decimal::fromString(QString::fromLatin1(c.partes[i])))
                << c.acrescimo << " item " << i + 1;
    }
}

} // namespace
} // namespace pellurix
