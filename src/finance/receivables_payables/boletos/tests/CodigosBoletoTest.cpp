/*
 * Checks the codes of a boleto and the fields of the bank's remittance file, against fixed values
 * and against check digits computed apart from the program. The path runs from a
 * ConfiguracaoBoleto, built by one helper for each bank, through the nosso número and the due
 * factor to the 44-digit bar code and the typed line, then back from that line to the bar code.
 * Settings and numbers too wide for their positions must be refused, whereas the contents of a
 * remittance field are cut to its width.
 */
#include "finance/receivables_payables/boletos/CodigosBoleto.h"

#include "finance/receivables_payables/boletos/CampoRemessa.h"
#include "shared/core/Erros.h"
#include "shared/texto/Texto.h"
#include "testsupport/AmbienteTeste.h"

#include <gtest/gtest.h>

namespace pellurix {
namespace {

// Check digits computed here from their definitions, apart from the program's routines.
int mod10(const std::string& d)
{
    int soma = 0;
    bool dois = true;
    for (auto it = d.rbegin(); it != d.rend(); ++it, dois = !dois) {
        // Weights run 2, 1, 2, 1 from the right, and a product above 9 counts as the sum of its
        // digits, which is the same as taking 9 away: 7 * 2 = 14 counts 5.
        const int p = (*it - '0') * (dois ? 2 : 1);
        soma += p > 9 ? p - 9 : p;
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of 10.
    return (10 - soma % 10) % 10;
}

int dvGeral(const std::string& codigo44)
{
    // The fifth character is the general digit itself, so it is left out and the other 43 are
    // summed.
    const std::string semDv = codigo44.substr(0, 4) + codigo44.substr(5);
    int soma = 0;
    int peso = 2;
    for (auto it = semDv.rbegin(); it != semDv.rend(); ++it) {
        soma += (*it - '0') * peso;
        // Weights go from 2 to 9 from the right and start again at 2.
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = 11 - soma % 11;
    // Results of 10 and 11 become 1, so the digit is never 0. For the first Banco do Brasil bar
    // code tested below the sum is 495, remainder 0, which gives 11 and so 1.
    return r == 0 || r == 10 || r == 11 ? 1 : r;
}

// A convênio of six digits, which leaves five for the title in the nosso número. Tests change
// single fields of the copy they receive.
ConfiguracaoBoleto bancoBrasil()
{
    ConfiguracaoBoleto c;
    c.banco = kBancoBrasil;
    c.emissorPapeleta = QStringLiteral("2");
    c.convenio = QStringLiteral("123456");
    c.agencia = QStringLiteral("1234-5");
    c.contaCorrente = QStringLiteral("12345");
    c.carteira = QStringLiteral("18-019");
    return c;
}

// The wallet is a parameter because it enters the check digit of the nosso número without being
// printed in it.
ConfiguracaoBoleto bradesco(const char* carteira)
{
    ConfiguracaoBoleto c;
    c.banco = kBradesco;
    c.emissorPapeleta = QStringLiteral("2");
    c.responsavelNossoNumero = QStringLiteral("2");
    c.carteira = QString::fromLatin1(carteira);
    c.agencia = QStringLiteral("3995-1");
    c.contaCorrente = QStringLiteral("76543");
    return c;
}

// The range 5 to 900 limits the nosso número, so a test that builds Safra codes needs a number or
// a counter that falls inside it.
ConfiguracaoBoleto safra()
{
    ConfiguracaoBoleto c;
    c.banco = kSafra;
    c.nossoNumeroInicial = QStringLiteral("5");
    c.nossoNumeroFinal = QStringLiteral("900");
    c.agencia = QStringLiteral("0150");
    c.contaCorrente = QStringLiteral("0012345");
    c.digitoConta = QStringLiteral("6");
    c.emissorPapeleta = QStringLiteral("2");
    return c;
}

using CodigosBoleto_ = AmbienteTeste;

TEST_F(CodigosBoleto_, NossoNumeroPorBancoComDigitosESeusLimites)
{
    struct Caso {
        ConfiguracaoBoleto config;
        qint64 numero;
        const char* esperado;
    };
    // With issuer "1" instead of "2" the whole nosso número must come out as zeros, check digit
    // included.
    ConfiguracaoBoleto bancoEmite = bancoBrasil();
    bancoEmite.emissorPapeleta = QStringLiteral("1");
    // The cases are picked by the remainder of the sum modulo 11, where the banks differ. For
    // Bradesco, number 2 with wallet 09 and weights 2 to 7 from the right gives 2 * 2 + 9 * 7 =
    // 67, remainder 1, written P; wallet 19 adds 1 * 2, giving 69, remainder 3 and digit 8. For
    // Safra, number 6 gives 12, remainder 1 and digit 0, while 14 gives 4 * 2 + 1 * 3 = 11,
    // remainder 0 and digit 1.
    const Caso casos[] = {
        { bancoBrasil(), 1, "123456000017" }, { bancoBrasil(), 5, "12345600005X" }, // remainder 10
        { bancoBrasil(), 99999, "123456999995" }, { bancoEmite, 1, "000000000000" },
        { bradesco("09"), 2, "00000000002P" }, // remainder 1
        { bradesco("19"), 2, "000000000028" }, // the wallet enters the sum only
        { bradesco("09"), 7, "000000000070" }, // remainder 0
        { bradesco("09"), 15, "000000000151" }, { safra(), 6, "000000060" }, // remainder 1 gives 0
        { safra(), 5, "000000051" }, // lowest of the range
        { safra(), 900, "000009008" }, // highest
        { safra(), 14, "000000141" }, // remainder 0 gives 1
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Gera_Nosso_Numero(c.config, c.numero), QString::fromLatin1(c.esperado)) << c.numero;
    EXPECT_EQ(Nosso_Numero_Com_Digito(bradesco("09"), 15, QLatin1Char('-')), QStringLiteral("00000000015-1"));

    // Outside the Safra range: zeros and the box naming the number and the range.
    mensagens().responder(RespOK);
    // Unlike the Banco do Brasil overflow below, this does not throw: the caller gets nine zeros
    // and must not take them for a number.
    EXPECT_EQ(Gera_Nosso_Numero(safra(), 901), QStringLiteral("000000000"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ERRO EMISSÃO DA BOLETA")));
    // A Banco do Brasil number of six digits would spill into the convênio: refused, never cut.
    EXPECT_THROW(Gera_Nosso_Numero(bancoBrasil(), 100000), Erro);
}

TEST_F(CodigosBoleto_, FatorDeVencimentoNosDoisLadosDaVolta)
{
    // The factor counts days from 7 October 1997, and a date before that gives 0000. After 9999 it
    // goes back to 1000, not to 0, so a turn lasts 9000 days: 14 December 2026 is 660 days after
    // 22 February 2025 and gives 1660.
    const std::pair<QDate, const char*> casos[] = {
        { QDate(1997, 10, 6), "0000" },
        { QDate(1997, 10, 8), "0001" },
        { QDate(2000, 7, 3), "1000" },
        { QDate(2025, 2, 21), "9999" },
        { QDate(2025, 2, 22), "1000" },
        { QDate(2025, 2, 23), "1001" },
        { QDate(2026, 12, 14), "1660" },
        { QDate(2049, 10, 13), "9999" },
        { QDate(2049, 10, 14), "1000" },
    };
    // Kind 1 uses the due date alone, so the fixed issue date of 2020 must not affect the result.
    for (const auto& [data, fator] : casos)
        EXPECT_EQ(Fator_Vencimento(1, QDate(2020, 1, 1), data), QString::fromLatin1(fator))
            << data.toString().toStdString();
    // Due kinds 2 to 4 count from the issue date plus 15 days.
    EXPECT_EQ(Fator_Vencimento(3, QDate(2000, 6, 18), QDate(2030, 1, 1)), QStringLiteral("1000"));
}

TEST_F(CodigosBoleto_, ValoresDigitosEAgencia)
{
    EXPECT_EQ(Valor_Codigo_Barras(Decimal()), QStringLiteral("0000000000"));
    EXPECT_EQ(Valor_Codigo_Barras(Decimal::fromString(u"1234.5")), QStringLiteral("0000123450"));
    EXPECT_EQ(Valor_Codigo_Barras(Decimal::fromString(u"99999999.99")), QStringLiteral("9999999999"));
    // The amount has ten positions in cents, so 99999999.99 is the highest that fits and one cent
    // more needs an eleventh digit.
    EXPECT_THROW(Valor_Codigo_Barras(Decimal::fromString(u"100000000.00")), Erro);
    // The number of decimals depends on the kind of value: 1234.5 becomes 1234 and 50, while 0.5
    // under "I" becomes 0 and 50000. The decimal separator is not written.
    EXPECT_EQ(Formata_Valor_Remessa(kBradesco, QStringLiteral("R"), Decimal::fromString(u"1234.5")),
        QStringLiteral("123450"));
    EXPECT_EQ(Formata_Valor_Remessa(kSafra, QStringLiteral("P"), Decimal(2)), QStringLiteral("0200"));
    EXPECT_EQ(Formata_Valor_Remessa(kBancoBrasil, QStringLiteral("I"), Decimal::fromString(u"0.5")),
        QStringLiteral("050000"));
    EXPECT_EQ(Formata_Valor_Remessa(QStringLiteral("341"), QStringLiteral("R"), Decimal(1)), QString());

    // From the right, 9 falls on weight 1 and 1 on weight 2, so the sum is 9 + 2 = 11 and the
    // digit 10 - 1 = 9.
    EXPECT_EQ(Digito_Modulo10(QStringLiteral("001900000")), QStringLiteral("9"));
    for (const char* d : { "001900000", "0019123450", "1234567890", "0000000000", "9" })
        EXPECT_EQ(Digito_Modulo10(QString::fromLatin1(d)).toInt(), mod10(d)) << d;

    // An agency key without a hyphen reads as agency 0 in the bar code.
    ConfiguracaoBoleto semHifen = bancoBrasil();
    semHifen.agencia = QStringLiteral("1234");
    const QString codigo = Gera_Codigo_Barras(semHifen, 1, QStringLiteral("12345600001"), {}, QDate(2026, 12, 14), 150);
    // The agency starts at index 30: 19 characters of bank, currency, general digit, factor and
    // amount, then the 11 of the nosso número.
    EXPECT_EQ(codigo.mid(30, 4), QStringLiteral("0000"));
    ConfiguracaoBoleto bradescoSemHifen = bradesco("09");
    bradescoSemHifen.agencia = QStringLiteral("3995");
    // Bradesco's free field opens with the agency, hence index 19 here.
    EXPECT_EQ(
        Gera_Codigo_Barras(bradescoSemHifen, 1, QStringLiteral("00000000002"), {}, QDate(2026, 12, 14), 150).mid(19, 4),
        QStringLiteral("0000"));

    // A code with a character that is no digit: the box, and no digit.
    mensagens().responder(RespOK);
    // The argument has 43 characters, a bar code without its general digit, which is the one being
    // asked for.
    EXPECT_EQ(Digito_Geral_Codigo_Barras(QStringLiteral("00191660000015000012345600001123400012345A8")), QString());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ERRO CÓDIGO DE BARRAS")));
}

TEST_F(CodigosBoleto_, VetorBancoDoBrasilERetornoDaLinhaDigitavel)
{
    const CodigosBoleto c
        = Prepara_Codigos_Boleto(bancoBrasil(), 1, 1, QDate(2026, 12, 1), QDate(2026, 12, 14), Decimal(150));
    EXPECT_EQ(c.codigoBarras, QStringLiteral("00191166000000150001234560000112340001234518"));
    // The first group is 0019 and the first five digits of the free field, 12345, then their check
    // digit 4. The next two groups take ten digits each with a digit of their own, followed by the
    // general digit 1 and then the factor with the amount.
    EXPECT_EQ(c.linhaDigitavel, QStringLiteral("00191.23454  60000.112346  00012.345187  1  16600000015000"));
    EXPECT_EQ(c.nossoNumero, QStringLiteral("12345600001"));
    EXPECT_EQ(c.nossoNumeroComDigito, QStringLiteral("12345600001-7"));
    EXPECT_EQ(c.dacNossoNumero, QStringLiteral("7"));

    // Every bank's code: 44 digits, the general digit and the typed line's digits recomputed here, and the
    // typed line giving the bar code back.
    struct Caso {
        ConfiguracaoBoleto config;
        qint64 ordem;
        QDate vencimento;
        Decimal valor;
    };
    ConfiguracaoBoleto safraComContador = safra();
    safraComContador.contadorNossoNumero = QStringLiteral("40");
    // Chosen for the edges: due dates on both sides of the factor's return to 1000, the lowest and
    // highest amounts, an amount of zero, and the highest title number that fits five digits.
    const Caso casos[] = {
        { bancoBrasil(), 77, QDate(2025, 2, 21), Decimal::fromString(u"0.01") },
        { bancoBrasil(), 99999, QDate(2025, 2, 22), Decimal::fromString(u"99999999.99") },
        { bradesco("09"), 2, QDate(2024, 3, 15), Decimal::fromString(u"1234.56") },
        { bradesco("19"), 123456, QDate(2049, 10, 14), Decimal(0) },
        { safraComContador, 0, QDate(2030, 1, 31), Decimal::fromString(u"87.9") },
    };
    for (const Caso& k : casos) {
        const CodigosBoleto g = Prepara_Codigos_Boleto(k.config, k.ordem, 3, QDate(2024, 1, 2), k.vencimento, k.valor);
        const std::string codigo = g.codigoBarras.toStdString();
        // The checks below index into the string, so a wrong length has to stop the test here.
        ASSERT_EQ(codigo.size(), 44u) << codigo;
        EXPECT_EQ(codigo.substr(0, 4), k.config.banco.toStdString() + "9");
        EXPECT_EQ(codigo[4] - '0', dvGeral(codigo)) << codigo;
        EXPECT_EQ(Codigo_Barras_Da_Linha(g.linhaDigitavel), g.codigoBarras) << g.linhaDigitavel.toStdString();
        const std::string linha = Somente_Digitos(g.linhaDigitavel).toStdString();
        // Without its punctuation the typed line has groups of 9, 10 and 10 digits, each followed
        // by its check digit, at indexes 9, 20 and 31.
        EXPECT_EQ(linha[9] - '0', mod10(linha.substr(0, 9)));
        EXPECT_EQ(linha[20] - '0', mod10(linha.substr(10, 10)));
        EXPECT_EQ(linha[31] - '0', mod10(linha.substr(21, 10)));
    }
    // Safra: the counter plus the position, "7", agency, account, digit, nosso número and issuer.
    const CodigosBoleto s = Prepara_Codigos_Boleto(safraComContador, 0, 3, QDate(2024, 1, 2), QDate(2030, 1, 31), 10);
    // Index 19 starts the free field of 25: 1 + 5 + 8 + 1 + 9 + 1. The nosso número is 43, the
    // counter 40 plus position 3; the order passed is 0 and plays no part.
    EXPECT_EQ(s.codigoBarras.mid(19),
        QStringLiteral("7") + QStringLiteral("00150") + QStringLiteral("00012345") + QStringLiteral("6")
            + Gera_Nosso_Numero(safraComContador, 43) + QStringLiteral("2"));
    // A typed line with one wrong digit gives nothing back.
    QString errada = c.linhaDigitavel;
    // The second digit goes from 0 to 1, which raises the sum of the first group from 26 to 27, so
    // its check digit would have to be 3 instead of 4.
    errada[1] = QLatin1Char('1');
    EXPECT_EQ(Codigo_Barras_Da_Linha(errada), QString());
}

// Banco do Brasil's 7-digit convênio: nosso número = convênio + 10 digits of the title, no check digit; free field
// "000000" + nosso número + wallet. Bar codes and typed lines worked out by hand from the bank's rules.
TEST_F(CodigosBoleto_, BancoDoBrasilConvenioDeSeteDigitos)
{
    struct Caso {
        const char* convenio;
        const char* carteira;
        qint64 ordem;
        QDate vencimento;
        Decimal valor;
        const char* nossoNumero;
        const char* codigoBarras;
        const char* linhaDigitavel;
    };
    // The second case fills all ten title digits with a number beyond the 32-bit range, so a
    // narrower integer anywhere on the way would show.
    const Caso casos[] = {
        { "1234567", "18-019", 1, QDate(2026, 12, 14), Decimal(150), "12345670000000001",
            "00192166000000150000000001234567000000000118",
            "00190.00009  01234.567004  00000.001180  2  16600000015000" },
        { "7654321", "17-019", 9876543210, QDate(2025, 2, 21), Decimal::fromString(u"0.01"), "76543219876543210",
            "00196999900000000010000007654321987654321017",
            "00190.00009  07654.321988  76543.210173  6  99990000000001" },
    };
    for (const Caso& k : casos) {
        ConfiguracaoBoleto c = bancoBrasil();
        c.convenio = QString::fromLatin1(k.convenio);
        c.carteira = QString::fromLatin1(k.carteira);
        const CodigosBoleto g = Prepara_Codigos_Boleto(c, k.ordem, 1, QDate(2024, 1, 2), k.vencimento, k.valor);
        EXPECT_EQ(g.codigoBarras.toStdString(), k.codigoBarras);
        EXPECT_EQ(g.linhaDigitavel.toStdString(), k.linhaDigitavel);
        EXPECT_EQ(g.nossoNumeroArquivo.toStdString(), k.nossoNumero);
        EXPECT_EQ(g.nossoNumeroComDigito.toStdString(), k.nossoNumero); // no check digit to set apart
        EXPECT_EQ(g.dacNossoNumero, QString());
        EXPECT_EQ(Nosso_Numero_Com_Digito(c, k.ordem, QLatin1Char('-')).toStdString(), k.nossoNumero);
    }
    ConfiguracaoBoleto sete = bancoBrasil();
    sete.convenio = QStringLiteral("1234567");
    EXPECT_THROW(Gera_Nosso_Numero(sete, 10000000000), Erro); // eleven digits of title: refused, never cut
    // A convênio written with a leading zero is a 6-digit one.
    ConfiguracaoBoleto comZero = bancoBrasil();
    comZero.convenio = QStringLiteral("0123456");
    // Same result as for "123456": once the zero is dropped, the title is back to five digits plus
    // a check digit.
    EXPECT_EQ(Gera_Nosso_Numero(comZero, 1), QStringLiteral("123456000017"));
}

// A setting that does not fit the positions the bank gives it is refused by name, never cut or read as 0.
TEST_F(CodigosBoleto_, ConfiguracaoForaDaMedidaRecusadaPeloNome)
{
    struct Caso {
        ConfiguracaoBoleto config;
        const char* nome;
    };
    // The configuration is taken by value and one field is set through a member pointer, so each
    // case differs from a valid one in that field alone.
    const auto com = [](ConfiguracaoBoleto c, QString ConfiguracaoBoleto::*campo, const char* valor) {
        c.*campo = QString::fromUtf8(valor);
        return c;
    };
    using C = ConfiguracaoBoleto;
    // Most of the cases are too long by a single digit, such as five for a four-digit agency;
    // others are empty or hold a character that does not belong.
    const Caso casos[] = {
        { com(bancoBrasil(), &C::convenio, "12345678"), "convênio do Banco do Brasil" },
        { com(bancoBrasil(), &C::agencia, "12345-6"), "agência do Banco do Brasil" },
        { com(bancoBrasil(), &C::contaCorrente, "123456789"), "conta corrente do Banco do Brasil" },
        { com(bancoBrasil(), &C::contaCorrente, "12345-6"), "conta corrente do Banco do Brasil" },
        { com(bradesco("09"), &C::agencia, "39951-1"), "agência do Bradesco" },
        { com(bradesco("09"), &C::contaCorrente, "12345678"), "conta corrente do Bradesco" },
        { com(bradesco("09"), &C::contaCorrente, ""), "conta corrente do Bradesco" },
        { bradesco("109"), "carteira do Bradesco" },
        { bradesco("9A"), "carteira do Bradesco" },
        { com(safra(), &C::agencia, "123456"), "agência do Safra" },
        { com(safra(), &C::contaCorrente, "123456789"), "conta corrente do Safra" },
        { com(safra(), &C::digitoConta, "12"), "dígito da conta do Safra" },
        { com(safra(), &C::digitoConta, ""), "dígito da conta do Safra" },
        { com(safra(), &C::emissorPapeleta, ""), "código do emissor do Safra" },
        { com(safra(), &C::emissorPapeleta, "12"), "código do emissor do Safra" },
    };
    for (const Caso& k : casos) {
        ConfiguracaoBoleto c = k.config;
        // Keeps the Safra number inside its range, at 40 plus 1, so that a refusal can only come
        // from the setting under test.
        c.contadorNossoNumero = QStringLiteral("40");
        try {
            const CodigosBoleto g = Prepara_Codigos_Boleto(c, 1, 1, QDate(2024, 1, 2), QDate(2026, 12, 14), 150);
            // Reached only if nothing was refused; the code that was built is printed to show what
            // became of the setting. Catching by hand, instead of expecting a throw, lets the
            // message be checked for the setting's name.
            ADD_FAILURE() << k.nome << ": " << g.codigoBarras.toStdString();
        } catch (const Erro& e) {
            EXPECT_TRUE(textoDoErro(e).contains(QString::fromUtf8(k.nome))) << textoDoErro(e).toStdString();
        }
    }
    // Leading zeros take no position: such settings fit.
    const Caso cabem[] = {
        { com(bancoBrasil(), &C::agencia, "01234-5"), "" },
        { com(safra(), &C::contaCorrente, "000012345678"), "" },
        { com(safra(), &C::agencia, "0150-1"), "" },
    };
    // Only the zeros in front are dropped: the account 000012345678 has twelve characters but
    // eight digits that count, which just fit.
    for (const Caso& k : cabem) {
        ConfiguracaoBoleto c = k.config;
        c.contadorNossoNumero = QStringLiteral("40");
        EXPECT_EQ(Prepara_Codigos_Boleto(c, 1, 1, QDate(2024, 1, 2), QDate(2026, 12, 14), 150).codigoBarras.size(), 44);
    }
}

TEST_F(CodigosBoleto_, FormataCampoEMontaLinha)
{
    // The first two arguments are the first and last positions, both included, so 1 to 5 is a
    // width of 5. Numbers are filled with zeros on the left, texts with spaces on the right.
    EXPECT_EQ(Formata_Campo(1, 5, QStringLiteral("12"), TipoCampoRemessa::Num), QStringLiteral("00012"));
    EXPECT_EQ(Formata_Campo(1, 4, QStringLiteral("ab"), TipoCampoRemessa::Txt), QStringLiteral("AB  "));
    EXPECT_EQ(Formata_Campo(1, 3, QStringLiteral("abcdef"), TipoCampoRemessa::Txt), QStringLiteral("ABC"));
    EXPECT_EQ(Formata_Campo(1, 3, QString(), TipoCampoRemessa::Num), QStringLiteral("000"));
    EXPECT_EQ(
        Formata_Campo(1, 12, QStringLiteral("São João ñ"), TipoCampoRemessa::Txt), QStringLiteral("SAO JOAO N  "));
    // In place or through Formata_Campo, a line keeps its width whatever its contents.
    using enum TipoCampoRemessa;
    // Contents longer than the field keep their left part, numbers too: 123456 in three positions
    // becomes 123.
    const RegistroRemessa r { campo(1, 3, Num, QStringLiteral("123456")), campo(4, 8, Txt, QStringLiteral("ação")),
        campo(9, 10, Txt, QStringLiteral("xyz")) };
    EXPECT_EQ(Monta_Linha(r, 10), QStringLiteral("123ACAO XY"));
    // The fields end at 10, so a line of 11 is refused. The record below leaves position 4
    // uncovered. Both throw std::logic_error and not Erro, as the layout is at fault and not the
    // data.
    EXPECT_THROW(Monta_Linha(r, 11), std::logic_error);
    EXPECT_THROW(Monta_Linha({ campo(1, 3, Num, {}), campo(5, 6, Num, {}) }, 6), std::logic_error);

    // Printable ASCII only, one or more characters for each one typed, then cut to the field.
    const struct {
        const char16_t* texto;
        int tamanho;
        const char* campo;
    } ascii[] = {
        { u"Nº 5, 2ª", 8, "NO 5, 2A" },
        { u"Straße", 7, "STRASSE" },
        { u"Großmann", 4, "GROS" },
        { u"Aß", 2, "AS" },
        { u"A – B — C", 9, "A - B - C" },
        { u"L1\nL2\r\tX\x7f", 9, "L1 L2  X " },
        { u"Øre Æon ñ", 10, "ORE AEON N" },
        { u"€5 \U0001F600!", 5, " 5  !" },
    };
    for (const auto& c : ascii) {
        const QString texto = QString::fromUtf16(c.texto);
        EXPECT_EQ(Formata_Campo(1, c.tamanho, texto, Txt).toStdString(), c.campo) << texto.toStdString();
        // A number right behind the text shows that a replacement that grows does not push the
        // next field along: with a width of 8, eleven zeros and the 7 must follow in positions 9
        // to 20.
        EXPECT_EQ(
            Monta_Linha({ campo(1, c.tamanho, Txt, texto), campo(c.tamanho + 1, 20, Num, QStringLiteral("7")) }, 20)
                .toStdString(),
            c.campo + std::string(19 - c.tamanho, '0') + "7")
            << texto.toStdString();
    }
}

TEST_F(CodigosBoleto_, LinhaConferidaAntesDeIrAoArquivo)
{
    const QByteArray certa(400, 'A');
    EXPECT_NO_THROW(Confere_Linha_Remessa(certa, 400, 1));
    // The lines with a bad character still have 400 bytes, so their length cannot be what gets
    // them refused; the other three are 399, 401 and 240 long.
    const QByteArray erradas[] = { certa.left(399), certa + ' ', certa.left(399) + '\n',
        certa.left(200) + '\xba' + certa.left(199), certa.left(399) + '\x7f', QByteArray(240, ' ') };
    for (const QByteArray& linha : erradas)
        EXPECT_THROW(Confere_Linha_Remessa(linha, 400, 7), Erro) << linha.size();
    try {
        // Ten good bytes come before the carriage return, so the message must count positions from
        // 1 and say 11. The line number 7 is simply the one passed in.
        Confere_Linha_Remessa(certa.left(10) + '\r' + certa.left(389), 400, 7);
        ADD_FAILURE();
    } catch (const Erro& e) {
        EXPECT_EQ(textoDoErro(e),
            QStringLiteral("A linha 7 do arquivo remessa tem o caractere de código 13 na posição 11, que o banco não "
                           "aceita."));
    }
}

} // namespace
} // namespace pellurix
