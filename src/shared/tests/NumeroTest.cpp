/*
 * Pins the exact results of number handling with literal inputs and expected values: typed text to
 * SQL text and back, exact decimals, truncation and rounding, percentages, masks, amounts in words
 * and fixed-width fields. Most tests run on a fixture whose mensagens() supplies the answers to
 * message boxes and records what was shown. A test that expects messages queues its answers first,
 * makes the calls, then reads the records in call order. Inputs to the decimal functions are built
 * from text by d(), so a value such as 1.005 reaches the code without passing through a double.
 */
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Win1252.h"
#include "shared/numeros/Extenso.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "testsupport/AmbienteTeste.h"

#include <QFile>
#include <gtest/gtest.h>
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

using ::pellurix::teste::t;
using ::pellurix::teste::d;

class Numero : public AmbienteTeste { };

TEST_F(Numero, ConversoesEntreTextoTecladoESql)
{
    // The comma decides how points are read. With a comma, points are thousands marks and go away:
    // "1.234,56" gives "1234.56". Without one, a single point stays as the decimal mark, while
    // several, as in "1.234.567", are all dropped. Blanks survive in " 7 " but not in " 1.234 ,
    // 5", and empty text becomes "0" so the SQL always gets a value.
    const struct {
        const char* entrada;
        const char* sql;
    } virgulaPonto[] = {
        { "1.234,56", "1234.56" },
        { "12,5", "12.5" },
        { "12.5", "12.5" },
        { " 7 ", " 7 " },
        { "", "0" },
        { " 1.234 , 5", "1234.5" },
        { "1.234.567", "1234567" },
        { "-3,25", "-3.25" },
    };
    for (const auto& c : virgulaPonto)
        EXPECT_EQ(TrocaVirgulaPorPonto(t(c.entrada)), t(c.sql)) << c.entrada;
    // The way back to the screen is stricter about points: it drops no thousands marks. A lone
    // comma passes unchanged, so text already converted can be converted again.
    const struct {
        const char* entrada;
        const char* tela;
    } pontoVirgula[] = {
        { "12.5", "12,5" },
        { "12,5", "12,5" },
        { "", "0" },
        { "7", "7" },
        { " 1 .5", "1,5" },
    };
    for (const auto& c : pontoVirgula)
        EXPECT_EQ(TrocaPontoPorVirgula(t(c.entrada)), t(c.tela)) << c.entrada;
    // Must stay ahead of the failing calls below, since the records accumulate and the later size
    // check counts from zero.
    EXPECT_TRUE(mensagens().registros().isEmpty());

    // One answer for each of the three refused calls that follow. Each returns "X", which is no
    // number, so a caller that ignores the message still does not get a plausible value.
    mensagens().responder({ RespOK, RespOK, RespOK });
    EXPECT_EQ(TrocaVirgulaPorPonto(t("1,2,3")), t("X"));
    EXPECT_EQ(TrocaPontoPorVirgula(t("1.2.3")), t("X"));
    // A comma alone was accepted above; a comma together with a point is refused.
    EXPECT_EQ(TrocaPontoPorVirgula(t("1.234,5")), t("X"));
    const auto& r = mensagens().registros();
    // ASSERT rather than EXPECT, because the lines below index the list and would read past its
    // end if a message were missing.
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].titulo, t("ERRO FATAL"));
    EXPECT_EQ(r[0].texto, t("Erro fatal na funçao TrocaVirgulaPorPonto|foi passado sValor com mais de uma virgula"));
    EXPECT_EQ(r[1].texto, t("Erro fatal na funçao TrocaPontoPorVirgula|foi passado sValor com mais de um ponto"));
    EXPECT_EQ(r[2].texto, t("Erro fatal na funçao TrocaPontoPorVirgula|esta funcao nao aceita sValor com virgulas"));
}

TEST_F(Numero, TextosDeDinheiroENumeros)
{
    // The currency sign, the blanks and the thousands points go, but the comma stays: the result
    // is still typed text, not SQL. When nothing is left, the answer is "0" and not an empty
    // string.
    EXPECT_EQ(Limpa_Valor_Monetario(t("R$ 1.234,56")), t("1234,56"));
    EXPECT_EQ(Limpa_Valor_Monetario(t(" R$ ")), t("0"));
    EXPECT_EQ(Valor_Texto_Para_Float(t("R$ 1.234,56")), d("1234.56"));
    // Text that is no number converts to zero without a message or an exception. Code that has to
    // tell "abc" from a real zero needs exigirNumero, which throws, as the last check of this test
    // shows.
    EXPECT_EQ(Valor_Texto_Para_Float(t("abc")), Decimal());
    EXPECT_EQ(Converte_Texto_Float(t(" -0,5 ")), d("-0.5"));
    EXPECT_EQ(Converte_Texto_Float(t("1.5")), Decimal()) << "the point is no decimal separator of typed numbers";
    EXPECT_EQ(Converte_Texto_Float(t("2E3")), d("2000"));
    EXPECT_EQ(Converte_Texto_Inteiro(t(" 42 ")), 42);
    // A fraction makes the whole text invalid for an integer: the result is 0, not 4.
    EXPECT_EQ(Converte_Texto_Inteiro(t("4,2")), 0);
    EXPECT_EQ(Converte_Texto_Inteiro(QString()), 0);
    // The last digits are the decimals, as many as the second argument says: 0000012345 with 2
    // places is 12345 / 100 = 123.45. "R$ 1,00" gives the same as its digits 100 read with 2
    // places, 1.00.
    EXPECT_EQ(Converte_Valor_Implicito(t("0000012345"), 2), d("123.45"));
    EXPECT_EQ(Converte_Valor_Implicito(t("12345"), 0), d("12345"));
    EXPECT_EQ(Converte_Valor_Implicito(t("R$ 1,00"), 2), d("1.00"));
    EXPECT_TRUE(E_Numero_Real(t("12,50")));
    EXPECT_TRUE(E_Numero_Real(t(" -3 ")));
    EXPECT_FALSE(E_Numero_Real(t("12,5,0")));
    EXPECT_FALSE(E_Numero_Real(t("")));
    EXPECT_FALSE(E_Numero_Real(t("1.000,00"))) << "what the printer cannot take";

    // The short form drops trailing zeros and keeps 15 significant digits. In 123456789012.345678
    // the integer part takes 12 of them, so 3 decimals remain and round to ,346. In
    // 0.12340000000000001 the final 1 is the 17th digit and disappears.
    const struct {
        const char* valor;
        const char* curto;
    } curtos[] = {
        { "1.50", "1,5" },
        { "2.000", "2" },
        { "-0.250", "-0,25" },
        { "0", "0" },
        { "0.12340000000000001", "0,1234" },
        { "123456789012.345678", "123456789012,346" },
    };
    for (const auto& c : curtos)
        EXPECT_EQ(textoCurto(d(c.valor)), t(c.curto)) << c.valor;
    EXPECT_THROW(exigirNumero(t("abc")), Erro);
}

TEST_F(Numero, TruncamentoEArredondamentoSaoDecimais)
{
    // The cut goes towards zero on both sides: -1.239 becomes -1.23, where rounding down would
    // give -1.24.
    const struct {
        const char* valor;
        int casas;
        const char* esperado;
    } trunca[] = {
        { "2.999", 2, "2.99" },
        { "-1.239", 2, "-1.23" },
        { "1.15", 2, "1.15" }, // binary floating point made this 1.14
        { "4.35", 2, "4.35" },
        { "0.29", 2, "0.29" },
        { "9.7", 0, "9" },
        { "1.1234567", 6, "1.123456" },
    };
    for (const auto& c : trunca)
        EXPECT_EQ(TruncaDecimais(d(c.valor), c.casas), d(c.esperado)) << c.valor;
    // Nine places are more than the function supports: it shows a notice, which needs an answer
    // queued here, and goes on with 6 places instead of failing.
    mensagens().responder(RespOK);
    EXPECT_EQ(TruncaDecimais(d("1.123456789"), 9), d("1.123456"));
    EXPECT_EQ(mensagens().registros().last().tipo, MensagensRoteirizadas::TipoShowMessage);
    EXPECT_TRUE(mensagens().registros().last().texto.startsWith(t("Numero de casas decimais suportado")));

    // Ties go to the even digit: 2.5 falls to 2 and 3.5 rises to 4, 1.005 stays at 1.00 and 1.015
    // goes to 1.02. A negative number of places rounds to the left of the point, so -1 means tens:
    // 25 is a tie between 20 and 30 and ends at 20.
    EXPECT_EQ(Arredonda_Casas(0, d("2.5")), d("2"));
    EXPECT_EQ(Arredonda_Casas(0, d("3.5")), d("4"));
    EXPECT_EQ(Arredonda_Casas(2, d("1.005")), d("1.00"));
    EXPECT_EQ(Arredonda_Casas(2, d("1.015")), d("1.02"));
    EXPECT_EQ(Arredonda_Casas(-1, d("25")), d("20"));
    // Ties here go away from zero, unlike in Arredonda_Casas: the same 1.005 gives 1.01 here and
    // 1.00 there. Swapping one function for the other changes totals by a cent.
    EXPECT_EQ(Arredonda_Duas_Casas(d("1.005")), d("1.01")) << "half a cent goes up, exactly";
    EXPECT_EQ(Arredonda_Duas_Casas(d("2.675")), d("2.68"));
    EXPECT_EQ(Arredonda_Duas_Casas(d("-1.004")), d("-1.00")) << "negatives keep their sign and size";
    EXPECT_EQ(Arredonda_Duas_Casas(d("-1.005")), d("-1.01"));
    // The limit lies at 0.45, not 0.5. The results are those of rounding twice: 2.45 to 2.5 and
    // then to 3, while 2.44 goes to 2.4 and then to 2. A plain rounding to an integer would turn
    // 2.45 and 2.46 into 2.
    EXPECT_EQ(Arredonda_Inteiro(d("2.44")), 2);
    EXPECT_EQ(Arredonda_Inteiro(d("2.46")), 3);
    EXPECT_EQ(Arredonda_Inteiro(d("2.45")), 3);
    EXPECT_EQ(Arredonda_Inteiro(d("-2.46")), -3);
}

TEST_F(Numero, PercentuaisEProporcoes)
{
    // 200 x 7.5 / 100 = 15. A negative base gives zero, not a negative percentage.
    EXPECT_EQ(Calcula_Percentual(d("200.00"), d("7.5")), d("15"));
    EXPECT_EQ(Calcula_Percentual(d("-200"), d("10")), Decimal());
    EXPECT_EQ(Calcula_Percentual(d("200"), d("0")), Decimal());
    EXPECT_EQ(Calcula_Percentual_Texto(t("150,00"), t("10")), d("15"));
    EXPECT_EQ(Calcula_Percentual_Texto(t("150,00"), t("")), Decimal());
    EXPECT_EQ(Calcula_Percentual_Texto(t("abc"), t("10")), Decimal());
    // The first argument is the whole and the second the part, so a zero whole returns zero
    // instead of dividing by it. 1 out of 3 is 33.3333333333, with ten decimals.
    EXPECT_EQ(Percentual(d("5"), d("0")), Decimal());
    EXPECT_EQ(Percentual(d("0"), d("5")), Decimal());
    EXPECT_EQ(Percentual(d("3"), d("1")), d("33.3333333333"));
    EXPECT_EQ(Regra_De_Tres(d("0"), d("5"), d("5")), Decimal());
    // The first argument is the divisor: 10 x 3 / 4 = 7.5. The line above covers its zero, which
    // yields zero.
    EXPECT_EQ(Regra_De_Tres(d("4"), d("10"), d("3")), d("7.5"));
    // Small remains of a calculation are tolerated: 3.0004 still counts as whole, and the limit is
    // reached at 3.0005.
    EXPECT_TRUE(Valor_Sem_Decimais(d("3.0004")));
    EXPECT_FALSE(Valor_Sem_Decimais(d("3.0005")));
    EXPECT_EQ(Valor_Absoluto(d("-1.25")), d("1.25"));
    EXPECT_EQ(IIf(true, 1, 2), 1);
}

TEST_F(Numero, ValorNaoNegativoDizQualCampo)
{
    // Zero is valid and shows nothing; no answer has been queued yet at this point.
    EXPECT_TRUE(Valida_Valor_Nao_Negativo(t("Valor"), Decimal()));
    mensagens().responder({ RespOK, RespOK, RespOK, RespOK });
    EXPECT_FALSE(Valida_Valor_Nao_Negativo(t("Quantidade"), d("-2")));
    EXPECT_FALSE(Valida_Valor_Nao_Negativo(t("Valor"), d("-1.5")));
    EXPECT_FALSE(Valida_Valor_Nao_Negativo(t("Preço"), d("-0.10")));
    EXPECT_FALSE(Valida_Valor_Nao_Negativo(t("Taxa"), d("-1")));
    const auto& r = mensagens().registros();
    // The field's label picks the wording, as the sentence has to agree in gender: "negativo" for
    // Preço, "negativa" for Taxa, with separate sentences for Quantidade and Valor. The number
    // appears in its short form, so -0.10 is shown as -0,1.
    EXPECT_EQ(r[0].titulo, t("Erro quantidade"));
    EXPECT_EQ(r[0].texto, t("Quantidade nao pode ser negativa. |Quantidade digitada (-2) "));
    EXPECT_EQ(r[1].titulo, t("Erro valor"));
    EXPECT_EQ(r[1].texto, t("Valor nao pode ser menor que zero. |Valor  (-1,5) "));
    EXPECT_EQ(r[2].texto, t("Preço nao pode ser negativo. |Preço digitado (-0,1) "));
    EXPECT_EQ(r[3].texto, t("Taxa nao pode ser negativa. |Taxa digitada (-1) "));
}

TEST_F(Numero, MascarasDeFormatacao)
{
    // Masks are written with a comma for thousands and a point for decimals, and the output swaps
    // the two. A 0 forces a digit and a # does not: "00000" turns 42 into 00042, and "#.00" leaves
    // 0.5 as ,50. Ties go away from zero (0.005 to 0,01), a negative that rounds to zero loses its
    // sign, and a mask ending in a point leaves no comma behind. Without a comma in the mask there
    // is no grouping, even when rounding carries 999.995 to 1000,00.
    const struct {
        const char* valor;
        const char* mascara;
        const char* esperado;
    } casos[] = {
        { "1234.5", ",##0.00", "1.234,50" },
        { "1234567.891", ",##0.00", "1.234.567,89" },
        { "0.005", "0.00", "0,01" },
        { "-0.004", "0.00", "0,00" },
        { "-2.5", "#0", "-3" },
        { "42", "00000", "00042" },
        { "1.5", "#0.0###", "1,5" },
        { "0.5", "#.00", ",50" },
        { "12", ",##0.", "12" },
        { "999.995", "###0.00", "1000,00" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(formatarComMascara(d(c.valor), t(c.mascara)), t(c.esperado)) << c.valor << " " << c.mascara;
    // This one groups thousands and the two-place variant below does not, so their outputs are not
    // interchangeable.
    EXPECT_EQ(Formata_Valor_Casas(3, d("1234.5")), t("1.234,500"));
    EXPECT_EQ(Formata_Valor_Duas_Casas(d("1234.5")), t("1234,50"));
    EXPECT_EQ(Formata_Valor_Alinhado(8, d("3.5")), t("    3,50"));
    EXPECT_EQ(Formata_Valor_Alinhado(40, d("1")), QString(21, QLatin1Char(' ')) + t("1,00")) << "at most 21 blanks";
    EXPECT_EQ(Formata_Valor_Alinhado(2, d("123.4")), t("123,40")) << "never cut";
    // The width comes from the mask's own length: ",###,##0.00" has 11 characters and "1.234,50"
    // has 8, so 3 blanks go in front.
    EXPECT_EQ(Formata_Numero_Alinhado(t("R$ 1.234,5"), t(",###,##0.00")), t("   1.234,50"));
    EXPECT_EQ(Formata_Numero_Alinhado(t("7"), t("##0.00")), t("  7,00"));
}

TEST_F(Numero, DecimaisAutomaticos)
{
    // The two variants differ in two ways. Past 6 places the first rounds and the second cuts:
    // 1.2345678 gives 1,234568 and 1,234567. For money, the first fills up to two decimals
    // whenever there are fewer, the second only for whole values: 1.5 gives 1,50 and 1,5.
    const struct {
        const char* tipo;
        const char* valor;
        const char *autom, *arred;
    } casos[] = {
        { "QTDE", "2", "2", "2" },
        { "QTDE", "1.5", "1,5", "1,5" },
        { "QTDE", "1.23456", "1,23456", "1,23456" },
        { "QTDE", "1.2345678", "1,234568", "1,234567" },
        { "MONET", "2", "2,00", "2,00" },
        { "MONET", "1.234", "1,234", "1,234" },
        { "MONET", "1.5", "1,50", "1,5" },
    };
    for (const auto& c : casos) {
        EXPECT_EQ(FormatNumAuto(t(c.tipo), d(c.valor)), t(c.autom)) << c.tipo << c.valor;
        EXPECT_EQ(FormatNumAuto_Arred(t(c.tipo), d(c.valor)), t(c.arred)) << c.tipo << c.valor;
    }
    // Money with more than 6 places: the truncation's notice, and 6 places kept.
    mensagens().responder(RespOK);
    EXPECT_EQ(FormatNumAuto_Arred(t("MONET"), d("1.123456789")), t("1,123456"));

    EXPECT_EQ(FormatNumAuto_Casas(t("QTDE"), 2, d("3")), t("3"));
    EXPECT_EQ(FormatNumAuto_Casas(t("MONET"), 2, d("3")), t("3,00"));
    // Cut, not rounded: 1.159 at two places is 1,15.
    EXPECT_EQ(FormatNumAuto_Casas(t("MONET"), 2, d("1.159")), t("1,15"));
    // The requested places are held to a range that depends on the type: a quantity asked for 9
    // gets 4, and money asked for 1 gets 2. Unlike the variant above, this one rounds, 2.6 to 3.
    EXPECT_EQ(FormatNumAuto_Mascara(t("QTDE"), 0, d("2.6")), t("3"));
    EXPECT_EQ(FormatNumAuto_Mascara(t("QTDE"), 9, d("2")), t("2,0000"));
    EXPECT_EQ(FormatNumAuto_Mascara(t("MONET"), 1, d("2")), t("2,00"));
    EXPECT_EQ(FormatNumAuto_Mascara(t("MONET"), 5, d("2")), t("2,00000"));

    // An unknown type shows a notice and is then formatted like money, with two decimals.
    mensagens().responder(RespOK);
    EXPECT_EQ(FormatNumAuto(t("PESO"), d("1.5")), t("1,50"));
    EXPECT_EQ(mensagens().registros().last().texto,
        t("ERRO de Lógica na funçao FormatNumAuto, sTipo esperado deveria ser QTDE ou MONET"));

    // Trailing zeros do not count, so "1,500" has one decimal. Both comma and point are taken as
    // the decimal mark.
    EXPECT_EQ(Conta_Casas_Decimais(t("1,500")), 1);
    EXPECT_EQ(Conta_Casas_Decimais(t("2.25")), 2);
    EXPECT_EQ(Conta_Casas_Decimais(t("abc")), 0);
    // The mask gets as many decimals as the text has, kept between the minimum and the maximum: 1
    // is raised to 2, 5 is lowered to 4, and 3 stays.
    EXPECT_EQ(Retorna_Mascara_Decimais(t("1,5"), t("DECMIN=2"), t("DECMAX=4")), t("##0.00"));
    EXPECT_EQ(Retorna_Mascara_Decimais(t("1,23456"), t("DECMIN=2"), t("DECMAX=4")), t("##0.0000"));
    EXPECT_EQ(Retorna_Mascara_Decimais(t("1,234"), t("DECMIN=2"), t("DECMAX=4")), t("##0.000"));
}

TEST_F(Numero, ValorDecimalDigitadoNormalizado)
{
    // The sign is dropped, so "-5" comes out as 5,00. With the flag off, decimals beyond two are
    // kept and thousands are not grouped. With it on, thousands are grouped and the value is
    // rounded to four places with ties to even: 2,00005 falls to 2,0000 and is shown as 2,00,
    // while 2,00015 rises to 2,0002.
    const struct {
        const char* entrada;
        bool quatro;
        const char* esperado;
    } casos[] = {
        { "1.234,5", false, "1234,50" },
        { "", false, "0,00" },
        { "-5", false, "5,00" },
        { "7,", false, "7,00" },
        { "0,125", false, "0,125" },
        { "2,123456", true, "2,1235" },
        { "1234,5", true, "1.234,50" },
        { "3", true, "3,00" },
        { "2,00005", true, "2,00" },
        { "2,00015", true, "2,0002" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(Formata_Valor_Decimal(t(c.entrada), c.quatro), t(c.esperado)) << c.entrada;
    EXPECT_THROW(Formata_Valor_Decimal(t("12a"), false), Erro) << "the conversion error reaches the caller";
}

TEST(NumeroExtenso, ReaisECentavosEmPortugues)
{
    // The last non-zero group is joined with "e" when it is at most 100 or a round hundred (1200,
    // 1021, 21100), otherwise with a comma (1234.56). "de" comes before "reais" only when nothing
    // follows the millions. Cents are rounded, so 3.456 is read as 3.46. Zero, negatives and
    // anything from 1000000000000 up give empty text, which leaves 999999999999.99 as the largest
    // amount.
    const struct {
        const char* valor;
        const char* extenso;
    } casos[] = {
        { "0", "" },
        { "1", "Um real" },
        { "2", "Dois reais" },
        { "101", "Cento e um reais" },
        { "100", "Cem reais" },
        { "10.10", "Dez reais e dez centavos" },
        { "1.01", "Um real e um centavo" },
        { "0.50", "Cinquenta centavos" },
        { "0.01", "Um centavo" },
        { "15", "Quinze reais" },
        { "1234.56", "Um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos" },
        { "1200", "Um mil e duzentos reais" },
        { "1021", "Um mil e vinte e um reais" },
        { "21100", "Vinte e um mil e cem reais" },
        { "2000000", "Dois milhoes de reais" },
        { "2000000.50", "Dois milhoes de reais e cinquenta centavos" },
        { "1000001", "Um milhao e um reais" },
        { "1001001", "Um milhao, um mil e um reais" },
        { "1001000", "Um milhao e um mil reais" },
        { "2500100", "Dois milhoes, quinhentos mil e cem reais" },
        { "1000000000", "Um bilhao de reais" },
        { "1002000000", "Um bilhao e dois milhoes de reais" },
        { "1250000000", "Um bilhao, duzentos e cinquenta milhoes de reais" },
        { "999999999999.99",
            "Novecentos e noventa e nove bilhoes, novecentos e noventa e nove milhoes, novecentos e "
            "noventa e nove mil, novecentos e noventa e nove reais e noventa e nove centavos" },
        { "3.456", "Tres reais e quarenta e seis centavos" },
        { "-1", "" },
        { "1000000000000", "" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValorPorExtenso(d(c.valor)), t(c.extenso)) << c.valor;

    EXPECT_EQ(Numero_Por_Extenso(d("2024")), t("Dois mil e vinte e quatro"));
    EXPECT_EQ(Numero_Por_Extenso(d("2000000")), t("Dois milhoes"));
    // The fraction is dropped and not rounded: 17.9 is still seventeen, though the amount in reais
    // above rounds its cents.
    EXPECT_EQ(Numero_Por_Extenso(d("17.9")), t("Dezessete"));
    EXPECT_EQ(Numero_Por_Extenso(d("0")), QString());
    EXPECT_EQ(Numero_Por_Extenso(d("1000000000000")), QString()) << "outside the range";
    // Takes the digits as text, padded to three, and answers in lower case, while the full-number
    // functions start with a capital.
    EXPECT_EQ(Centena_Por_Extenso(t("110")), t("cento e dez"));
    EXPECT_EQ(Centena_Por_Extenso(t("014")), t("quatorze"));
    EXPECT_EQ(Centena_Por_Extenso(t("000")), QString());
}

TEST_F(Numero, ArquivosDeLarguraFixa)
{
    // Text is trimmed and filled with blanks on the right; a number is filled with zeros on the
    // left. An empty number becomes blanks, so "not given" differs from zero.
    EXPECT_EQ(Formata_Campo_Largura(t("TXT"), t(" AB "), 5), t("AB   "));
    EXPECT_EQ(Formata_Campo_Largura(t("NUM"), t("42"), 5), t("00042"));
    EXPECT_EQ(Formata_Campo_Largura(t("NUM"), QString(), 3), t("   "));
    EXPECT_EQ(Formata_Campo_Largura(t("TXT"), t("ABCDEF"), 3), t("ABCDEF")) << "not cut";

    QFile f(pasta(t("retorno.ret")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Windows-1252 stores each accented letter in one byte, so the columns of AÇÃO are the same
    // counted in bytes or in characters.
    f.write(paraWin1252(t("0RETORNO 070316 AÇÃO\r\n1DETALHE 111\r\n1DETALHE 222\r\n")));
    f.close();
    // The second argument selects lines by their first character, and columns count from 1:
    // "0RETORNO " fills columns 1 to 9, so the date starts at 10.
    EXPECT_EQ(Le_Campo_Arquivo_Posicional(pasta(t("retorno.ret")), t("0"), 10, 6), t("070316"));
    EXPECT_EQ(Le_Campo_Arquivo_Posicional(pasta(t("retorno.ret")), t("0"), 17, 4), t("AÇÃO"));
    EXPECT_EQ(Le_Campo_Arquivo_Posicional(pasta(t("retorno.ret")), t("1"), 10, 3), t("222")) << "the last line wins";
    // No line of the wanted kind gives empty text; only a file that cannot be read throws, as the
    // next check shows.
    EXPECT_EQ(Le_Campo_Arquivo_Posicional(pasta(t("retorno.ret")), t("9"), 1, 3), QString());
    EXPECT_THROW(Le_Campo_Arquivo_Posicional(pasta(t("falta.ret")), t("0"), 1, 1), Erro);
}

} // namespace
} // namespace pellurix
