/*
 * Exercises the functions that build, check, format and take apart the 44-character access key,
 * and the validators for the codes and registrations found in fiscal documents. Two fixed keys,
 * one numeric and one with letters in the CNPJ, serve as known results: a key is generated from
 * its parts, compared, then read back field by field. Invalid keys are derived from a good one or
 * generated from bad parts. The test of document numbers fixes the shared clock, since some of its
 * rules depend on the current year, and gives it up at the end.
 */
#include "dfe/core/texto/ChaveAcesso.h"

#include "dfe/core/texto/Auxiliar.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/ValidacoesDFe.h"
#include "platform/Relogio.h"

#include <gtest/gtest.h>

namespace pellurix::dfe {
namespace {

// Published in the official schema package (a sample event of NF-e 27356, series 1, of SP, Dec 2013).
const QString kChavePublicada = QStringLiteral("35131200000065999908550010000273561964324170");
// The alphanumeric CNPJ of the tax authority's own example, in an NFC-e key; check digit computed apart.
const QString kChaveAlfanumerica = QStringLiteral("53240312ABC34501DE35650010000001231123456798");

// The key reads 35 | 1312 | 00000065999908 | 55 | 001 | 000027356 | 1 | 96432417 | 0: state, year
// and month, CNPJ, model, series, number, emission type, code, check digit. The day of the date
// and the CNPJ's punctuation leave no trace in it.
TEST(ChaveAcesso, ChavePublicadaIdaEVolta)
{
    EXPECT_EQ(GerarChaveAcesso(35, QDate(2013, 12, 5), QStringLiteral("00.000.065/9999-08"), 1, 27356, 1, 96432417, 55),
        kChavePublicada);
    EXPECT_TRUE(ValidarChave(kChavePublicada));
    EXPECT_TRUE(ValidarChave(QStringLiteral("NFe") + kChavePublicada));
    EXPECT_TRUE(ValidarChave(FormatarChaveAcesso(kChavePublicada)));
    EXPECT_EQ(
        FormatarChaveAcesso(kChavePublicada), QStringLiteral("3513 1200 0000 6599 9908 5500 1000 0273 5619 6432 4170"));
    EXPECT_EQ(ExtrairUFChaveAcesso(kChavePublicada), 35);
    EXPECT_EQ(ExtrairModeloChaveAcesso(kChavePublicada), QStringLiteral("55"));
    EXPECT_EQ(ExtrairSerieChaveAcesso(kChavePublicada), 1);
    EXPECT_EQ(ExtrairTipoEmissaoChaveAcesso(kChavePublicada), 1);
    EXPECT_EQ(ExtrairCodigoChaveAcesso(kChavePublicada), 96432417);
    EXPECT_EQ(ExtrairDigitoChaveAcesso(kChavePublicada), 0);
    EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(kChavePublicada), QStringLiteral("00000065999908"));
    int digito = -1;
    // The first 43 digits, weighted 2 to 9 repeatedly from the right, add up to 803 = 73 x 11;
    // remainder 0 gives digit 0. The start value -1 shows that the output was really written.
    EXPECT_TRUE(dfxAuxiliar::CalcularDigitoChave(kChavePublicada.left(43), digito));
    EXPECT_EQ(digito, 0);
}

// Letters count in the modulo 11 as their character code less 48, so A is 17 and E is 21. This
// key's weighted sum is 828, remainder 3, and 11 - 3 gives the final 8. Code that keeps digits
// alone would lose five characters of the CNPJ.
TEST(ChaveAcesso, ChaveComCNPJAlfanumerico)
{
    EXPECT_EQ(GerarChaveAcesso(53, QDate(2024, 3, 1), QStringLiteral("12.ABC.345/01DE-35"), 1, 123, 1, 12345679, 65),
        kChaveAlfanumerica);
    EXPECT_TRUE(ValidarChave(kChaveAlfanumerica));
    EXPECT_TRUE(ValidarChave(FormatarChaveAcesso(kChaveAlfanumerica)));
    EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(kChaveAlfanumerica), QStringLiteral("12ABC34501DE35"));
    // The note's Id and an event's Id carry the key with its letters.
    EXPECT_EQ(CaracteresChave(QStringLiteral("NFe") + kChaveAlfanumerica), kChaveAlfanumerica);
    EXPECT_TRUE(ValidarChave(QStringLiteral("NFe") + kChaveAlfanumerica));
    // The D of the "ID" prefix goes while the D inside the CNPJ stays, so the prefix cannot be
    // removed by filtering out letters.
    EXPECT_EQ(CaracteresIdEvento(QStringLiteral("ID110111") + kChaveAlfanumerica + QStringLiteral("01")),
        QStringLiteral("110111") + kChaveAlfanumerica + QStringLiteral("01"));
    QString outroDigito = kChaveAlfanumerica;
    outroDigito[43] = QLatin1Char('7');
    EXPECT_FALSE(ValidarChave(outroDigito));
    EXPECT_TRUE(ValidarCNPJ(QStringLiteral("12.ABC.345/01DE-35")));
    EXPECT_FALSE(ValidarCNPJ(QStringLiteral("12.ABC.345/01DE-36")));
}

TEST(ChaveAcesso, ChavesInvalidas)
{
    // Everything but state, date and CNPJ is held constant, so a rejected key can be traced to the
    // one argument that was varied.
    const auto chave = [](int uf, QDate data, const char* cnpj) {
        return GerarChaveAcesso(uf, data, QString::fromLatin1(cnpj), 1, 10, 1, 12345670, 55);
    };
    QString digitoErrado = kChavePublicada;
    digitoErrado[43] = QLatin1Char('1');
    const QString casos[] = {
        digitoErrado, chave(99, QDate(2024, 3, 1), "00000065999908"), // no such state
        kChavePublicada.left(43), chave(35, QDate(2024, 3, 1), "00000065999909"), // CNPJ check digit
        chave(35, QDate(2024, 3, 1), ""), // zeros name nobody
    };
    for (const QString& c : casos)
        EXPECT_FALSE(ValidarChave(c)) << c.toStdString();
    // Month 13 cannot come out of a date: the digits are changed and the check digit recomputed.
    QString mes13 = kChavePublicada.left(43);
    // Index 4 is where the month starts: 3513|12 becomes 3513|13. With the old check digit the key
    // would fail for that reason and prove nothing about the month.
    mes13.replace(4, 2, QStringLiteral("13"));
    int dv = 0;
    ASSERT_TRUE(CalcularDigitoChave(mes13, dv));
    EXPECT_FALSE(ValidarChave(mes13 + QString::number(dv)));
}

// A CPF has 11 digits in a field of 14, so three zeros go in front, and the key does not say
// outright which document it holds. Model, series and emission type decide: series 919 and 920 lie
// on either side of the limit for model 58, while for model 57 the type makes the difference.
TEST(ChaveAcesso, EmitentePessoaFisicaPorModeloSerieETipo)
{
    const QString cpf = QStringLiteral("52998224725");
    const struct {
        int modelo, serie, tipoEmissao;
        bool ehCPF;
    } casos[] = {
        { 55, 920, 1, true }, // series reserved to people
        { 55, 1, 1, false },
        { 65, 969, 1, true },
        { 58, 919, 1, false },
        { 58, 920, 1, true },
        { 57, 1, 3, true },
        { 57, 1, 1, false },
    };
    for (const auto& c : casos) {
        const QString chave
            = GerarChaveAcesso(35, QDate(2024, 3, 1), cpf, c.serie, 5, c.tipoEmissao, 12345670, c.modelo);
        EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(chave), c.ehCPF ? cpf : QStringLiteral("000") + cpf)
            << c.modelo << "/" << c.serie;
        // Read as a CNPJ, 00052998224725 fails: its first twelve digits give 255, remainder 2, so
        // the first check digit would be 9 and not 2. A person's CPF under a company's series
        // therefore makes the whole key invalid.
        EXPECT_EQ(ValidarChave(chave), c.ehCPF) << c.modelo << "/" << c.serie;
        EXPECT_EQ(dfxAuxiliar::ExtrairDocumentoEmitenteChave(chave), ExtrairCNPJCPFChaveAcesso(chave));
    }
    // Emission type 3 of an NF-e: the digit at position 30 tells a person (2) from a company.
    QString chave = GerarChaveAcesso(35, QDate(2024, 3, 1), QStringLiteral("00000065999908"), 1, 5, 3, 12345670, 55);
    EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(chave).size(), 14);
    // Index 29 falls inside the document number, which runs from index 25 to 33. The check digit
    // is not recomputed, so the extraction must work without a valid one.
    chave[29] = QLatin1Char('2');
    EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(chave).size(), 11);
}

// Zeros add up to 0 and give digit 0. Length and characters are checked first: 42 characters, or
// 43 with a lower-case x, return false. The dfxAuxiliar variant accepts the 43 digits with spaces
// between the groups, but still not 42.
TEST(ChaveAcesso, DigitoVerificador)
{
    int digito = -1;
    EXPECT_TRUE(CalcularDigitoChave(QString(43, QLatin1Char('0')), digito));
    EXPECT_EQ(digito, 0);
    EXPECT_FALSE(CalcularDigitoChave(QString(42, QLatin1Char('0')), digito));
    EXPECT_FALSE(CalcularDigitoChave(QString(42, QLatin1Char('0')) + QLatin1Char('x'), digito));
    EXPECT_TRUE(dfxAuxiliar::CalcularDigitoChave(
        QStringLiteral("0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 000"), digito));
    EXPECT_FALSE(dfxAuxiliar::CalcularDigitoChave(QString(42, QLatin1Char('0')), digito));
}

TEST(ChaveAcesso, CodigoNumericoSorteado)
{
    // A request of 0 or -1 makes the generator draw a code, which must then pass the same rule as
    // a code given by the caller.
    for (const int pedido : { 0, -1 }) {
        const QString chave
            = GerarChaveAcesso(35, QDate(2024, 3, 1), QStringLiteral("00000065999908"), 1, 5, 1, pedido, 55);
        const int codigo = chave.mid(35, 8).toInt();
        EXPECT_TRUE(ValidarCodigoDFe(codigo, 5));
        EXPECT_TRUE(ValidarChave(chave));
    }
    // -5 is not a request for a draw: it yields eight zeros.
    EXPECT_EQ(
        GerarChaveAcesso(35, QDate(2024, 3, 1), QString(), 1, 5, 1, -5, 55).mid(35, 8), QStringLiteral("00000000"));
    // With the extra last argument 9, that digit takes the first place of the code field and the
    // requested code fills the other seven.
    EXPECT_EQ(GerarChaveAcesso(35, QDate(2024, 3, 1), QString(), 1, 5, 1, 1234567, 55, 9).mid(35, 8),
        QStringLiteral("91234567"));
    // The codes are random, so one draw would prove little; the repetition makes a forbidden value
    // likely to show up.
    for (int i = 0; i < 200; ++i) {
        const int codigo = GerarCodigoDFe(12345678);
        EXPECT_TRUE(codigo >= 0 && codigo < 99999999 && ValidarCodigoDFe(codigo, 12345678));
    }
    // The code is judged after padding to the given width. 1234567 is a run at width 7 and, as
    // 01234567, at width 8 too; 90123456 is a run that wraps from 9 to 0; 1111111 passes at width
    // 8 because 01111111 is not one repeated digit. A code equal to the document number, as 555,
    // is refused.
    const struct {
        int codigo, numero, digitos;
        bool valido;
    } casos[] = { { 0, 1, 8, false }, { 11111111, 1, 8, false }, { 99999999, 1, 8, false }, { 12345678, 1, 8, false },
        { 90123456, 1, 8, false }, { 1234567, 1, 8, false }, { 1234567, 1, 7, false }, { 123456, 1, 7, false },
        { 7777777, 1, 7, false }, { 555, 555, 8, false }, { 12345679, 1, 8, true }, { 1111111, 1, 8, true } };
    for (const auto& c : casos)
        EXPECT_EQ(ValidarCodigoDFe(c.codigo, c.numero, c.digitos), c.valido) << c.codigo << "/" << c.digitos;
}

TEST(ChaveAcesso, NumerosDosDocumentos)
{
    plataforma::fixarRelogio(QDateTime(QDate(2024, 6, 10), QTime(10, 0)));
    EXPECT_TRUE(ValidarMunicipio(9999999));
    // Weights 1 and 2 alternate over 530010, giving 5 + 6 + 0 + 0 + 1 + 0 = 12, and 10 - 2 = 8 is
    // the last digit.
    EXPECT_TRUE(ValidarMunicipio(5300108));
    EXPECT_FALSE(ValidarMunicipio(5300107));
    EXPECT_TRUE(ValidarMunicipio(2201919)); // listed: its check digit breaks the rule
    EXPECT_FALSE(ValidarMunicipio(2201918)); // shares the first six digits of a listed code
    EXPECT_FALSE(ValidarMunicipio(5300008)); // digits 3-6 are zeros
    // Not a boolean: 1058 and 9946 both carry a right modulo-11 digit, yet return 0 and 1, and a
    // wrong digit returns -1. Testing the result for truth would turn its meaning round.
    EXPECT_EQ(ValidarCodigoPais(1058), 0);
    EXPECT_EQ(ValidarCodigoPais(9946), 1);
    EXPECT_EQ(ValidarCodigoPais(1059), -1);
    // Empty and all zeros pass before the year and sequence rules, which would refuse the zeros.
    EXPECT_TRUE(ValidarNumeroRE(QString()));
    EXPECT_TRUE(ValidarNumeroRE(QStringLiteral("000000000000")));
    EXPECT_TRUE(ValidarNumeroRE(QStringLiteral("240000000001")));
    EXPECT_FALSE(ValidarNumeroRE(QStringLiteral("200000000001"))); // year too far
    EXPECT_FALSE(ValidarNumeroRE(QStringLiteral("240000000000"))); // sequence 000
    EXPECT_TRUE(ValidarDrawback(QStringLiteral("240000013"))); // modulo 11 of 24000001 is 3
    EXPECT_FALSE(ValidarDrawback(QStringLiteral("240000014")));
    EXPECT_FALSE(ValidarDrawback(QStringLiteral("180000012"))); // right digit, year too far
    EXPECT_TRUE(ValidarModeloNFReferenciada(2, 4.00));
    EXPECT_FALSE(ValidarModeloNFReferenciada(2, 3.10));
    EXPECT_TRUE(ValidarNVE(QStringLiteral("aB1234")));
    EXPECT_FALSE(ValidarNVE(QStringLiteral("A12345")));
    // The dots are ignored. The leading 1 has weight 9, and 11 - 9 gives the last digit 2.
    EXPECT_TRUE(ValidarSUFRAMA(QStringLiteral("10.0000.002")));
    EXPECT_FALSE(ValidarSUFRAMA(QStringLiteral("100000003")));
    EXPECT_TRUE(ValidarRECOPI(QStringLiteral("2013.0412.0000.0000.1206"))); // two modulo-11 digits, computed apart
    EXPECT_FALSE(ValidarRECOPI(QStringLiteral("20130412000000001207")));
    EXPECT_TRUE(ValidarCodigoListaServico(1401));
    EXPECT_FALSE(ValidarCodigoListaServico(1707));
    EXPECT_TRUE(ValidarUF(QStringLiteral("EX")));
    EXPECT_FALSE(ValidarUF(QStringLiteral("sp")));
    EXPECT_TRUE(ValidarCNPJouCPF(QStringLiteral("529.982.247-25")));
    // Zeros satisfy the CPF arithmetic, so they need a refusal of their own.
    EXPECT_FALSE(ValidarCPF(QStringLiteral("00000000000")));
    EXPECT_TRUE(dfxAuxiliar::ValidarAnoMes(QStringLiteral("2412")));
    EXPECT_FALSE(dfxAuxiliar::ValidarAnoMes(QStringLiteral("2413")));
    // The clock outlives this test; a null date keeps June 2024 from reaching the tests that
    // follow.
    plataforma::fixarRelogio(QDateTime());
}

TEST(ChaveAcesso, RotinasAuxiliares)
{
    EXPECT_EQ(dfxAuxiliar::IntToStrZero(7, 3), QStringLiteral("007"));
    // Too long a number loses its leading digits instead of widening the field.
    EXPECT_EQ(dfxAuxiliar::IntToStrZero(12345, 3), QStringLiteral("345"));
    // Positions count from 1 and 0 means not found: starting at 2 skips the match at 1 and finds
    // the one at 4.
    EXPECT_EQ(dfxAuxiliar::PosDesde(QStringLiteral("ab"), QStringLiteral("abcab"), 2), 4);
    EXPECT_EQ(dfxAuxiliar::PosDesde(QStringLiteral("x"), QStringLiteral("abcab"), 1), 0);
    EXPECT_EQ(FormatarNumeroDocumento(QStringLiteral("1234")), QStringLiteral("000.001.234"));
    EXPECT_THROW(ExtrairCodigoChaveAcesso(QStringLiteral("35131200000065999908")), EDfxDFeException);
}

} // namespace
} // namespace pellurix::dfe
