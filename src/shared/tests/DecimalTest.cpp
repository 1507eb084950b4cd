/*
 * Fixes the contract of Decimal, whose values are whole units with a number of decimal places.
 * Text, sums and products are exact, and digits are dropped only by rounding that is asked for or
 * by the limit of 18 places on products. What cannot be represented raises an exception instead of
 * giving a wrong number.
 */
#include "shared/core/Decimal.h"

#include <gtest/gtest.h>
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

using ::pellurix::teste::d;

TEST(Decimal, LeEEscreveComAsCasasDoTexto)
{
    // The places written are kept, so "12.30" does not become "12.3", and an exponent moves the
    // point: 1.5e-2 gives 0.015. The longest entries do not fit in 64 bits.
    const struct {
        const char* entrada;
        const char* saida;
    } casos[] = {
        { "0", "0" },
        { "12.30", "12.30" },
        { "-0.5", "-0.5" },
        { "+7", "7" },
        { "1e3", "1000" },
        { "1.5e-2", "0.015" },
        { "0.12340000000000001", "0.12340000000000001" },
        { "99999999999999.9999", "99999999999999.9999" },
        { "0.00", "0.00" },
        { "-0.0001", "-0.0001" },
        { "18446744073709551615", "18446744073709551615" },
        { "1844674407370955161.6", "1844674407370955161.6" },
        { "-123456789012345678901234.567890", "-123456789012345678901234.567890" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(d(c.entrada).toString(), QString::fromLatin1(c.saida)) << c.entrada;
    for (const char* ruim : { "", "abc", "1.2.3", "1,5", "--1", "1e" })
        EXPECT_FALSE(Decimal::parse(QString::fromLatin1(ruim)).has_value()) << ruim;
}

TEST(Decimal, SomasEProdutosSaoExatos)
{
    Decimal soma;
    for (int i = 0; i < 1000; ++i)
        soma += d("0.10");
    EXPECT_EQ(soma, Decimal(100));
    EXPECT_EQ((d("1.15") * d("3")).toString(), QStringLiteral("3.45"));
    EXPECT_EQ((d("0.1") + d("0.2")), d("0.3"));
    // The places of the factors add up, 4 + 1 = 5, which is why the final zero remains.
    EXPECT_EQ((d("1234.5678") * d("2.5")).toString(), QStringLiteral("3086.41950"));
    // Equality compares the amounts and ignores how many places each was written with.
    EXPECT_TRUE(d("1.50") == d("1.5"));
    EXPECT_LT(d("-0.01"), Decimal());
}

TEST(Decimal, ArredondaPeloMetodoNomeado)
{
    using A = Arredondamento;
    // The negative rows separate modes that agree on positive values: Truncar takes -1.159 to
    // -1.15, while Piso takes -1.151 down to -1.16. MeioParaPar settles a tie on the even digit,
    // so 2.345 gives 2.34 and 2.355 gives 2.36.
    const struct {
        const char* valor;
        int casas;
        A modo;
        const char* esperado;
    } casos[] = {
        { "2.345", 2, A::MeioParaCima, "2.35" },
        { "-2.345", 2, A::MeioParaCima, "-2.35" },
        { "2.345", 2, A::MeioParaPar, "2.34" },
        { "2.355", 2, A::MeioParaPar, "2.36" },
        { "1.15", 2, A::Truncar, "1.15" },
        { "1.159", 2, A::Truncar, "1.15" },
        { "-1.159", 2, A::Truncar, "-1.15" },
        { "1.151", 2, A::AfastarDoZero, "1.16" },
        { "-1.151", 2, A::Piso, "-1.16" },
        { "1.151", 2, A::Teto, "1.16" },
        { "2.5", 0, A::MeioParaCima, "3" },
        { "2.5", 0, A::MeioParaPar, "2" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(d(c.valor).arredondado(c.casas, c.modo).toString(), QString::fromLatin1(c.esperado))
            << c.valor << " casas " << c.casas;
    EXPECT_EQ(d("10").toString(2), QStringLiteral("10.00"));
}

TEST(Decimal, DivideComCasasEModo)
{
    EXPECT_EQ(d("10").dividido(d("3"), 2, Arredondamento::MeioParaCima).toString(), QStringLiteral("3.33"));
    EXPECT_EQ(d("20").dividido(d("3"), 2, Arredondamento::MeioParaCima).toString(), QStringLiteral("6.67"));
    // The exact quotient is -0.125, a tie that goes to the even digit 2.
    EXPECT_EQ(d("-1").dividido(d("8"), 2, Arredondamento::MeioParaPar).toString(), QStringLiteral("-0.12"));
    EXPECT_EQ(d("1.5").dividido(d("0.25"), 0, Arredondamento::Truncar).toString(), QStringLiteral("6"));
    EXPECT_THROW(d("1").dividido(Decimal(), 2, Arredondamento::MeioParaCima), std::domain_error);
}

TEST(Decimal, ReduzirCasasSemArredondarNaoPerdeDigitos)
{
    // Only zeros may be dropped this way; 1.55 would lose a digit at one place, so it throws.
    EXPECT_EQ(d("1.500").comEscala(1).toString(), QStringLiteral("1.5"));
    EXPECT_THROW(d("1.55").comEscala(1), std::logic_error);
}

TEST(Decimal, ProdutoDeMuitasCasasArredondaAlemDasDezoito)
{
    // Typed values keep up to 18 places; their product keeps 18 instead of overflowing.
    const Decimal p = d("1234567.123456789012345") * d("12.123456789012345678");
    // The factors have 15 and 18 places. All 33 would need more than 128 bits for this product, so
    // it is rounded to 18.
    EXPECT_EQ(p.escala(), 18);
    EXPECT_EQ(p.arredondado(6, Arredondamento::MeioParaCima).toString(), QStringLiteral("14967221.174364"));
    EXPECT_FALSE(Decimal::parse(QStringLiteral("\u0661\u0662")).has_value()) << "only the digits 0-9 are numbers";
}

TEST(Decimal, EstouroLevantaErro)
{
    // In a signed 128-bit integer seven copies of 2^124 still fit, and the eighth reaches 2^127,
    // one above the maximum.
    const Decimal grande = Decimal::fromUnidades(__int128(1) << 124, 0);
    EXPECT_THROW(grande * grande, std::overflow_error);
    EXPECT_THROW(grande + grande + grande + grande + grande + grande + grande + grande + grande, std::overflow_error);
}

TEST(Decimal, DeDoubleRemoveORuidoBinario)
{
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2, 2).toString(), QStringLiteral("0.30"));
    // 1.005 is 1.00499999999999989... as a double: the conversion is exact, not wishful.
    EXPECT_EQ(Decimal::fromDouble(1.005, 2).toString(), QStringLiteral("1.00"));
}

} // namespace
} // namespace pellurix
