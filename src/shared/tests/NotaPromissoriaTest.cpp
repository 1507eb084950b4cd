/*
 * Checks the texts printed on a promissory note and on an instalment slip, then the cleaning of
 * document file names. The database tests share a fixture that stores the company's details and a
 * daily interest rate and fixes the clock, because the note prints those details and late interest
 * is counted from the current day. The expected note lines are rebuilt with the same padding and
 * cuts the layout uses, so a change of one line width shifts the lines after it. The file name
 * test needs neither database nor clock.
 */
#include "shared/impressao/NotaPromissoria.h"

#include "platform/Relogio.h"
#include "testsupport/AmbienteTeste.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

using ::pellurix::teste::t;
using ::pellurix::teste::d;

class NotaPromissoria : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // The old rows go first so that each field has one value. Each insert takes the highest
        // key plus one, so they must run one after another, and CONFIG must still hold a row: over
        // an empty table MAX gives null.
        executarSql(
            { "DELETE FROM CONFIG WHERE SECAO_CAMPO IN ('EMPRESA-NOME', 'EMPRESA-CGC', 'EMPRESA-CIDADE', 'EMPRESA-UF', "
              "'PEDIDO-PERCJUROSCARNE')",
                "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) SELECT MAX(CHAVE_CONFIG) + 1, "
                "'EMPRESA-NOME', "
                "'LOJA MODELO LTDA', 1 FROM CONFIG",
                "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) SELECT MAX(CHAVE_CONFIG) + 1, "
                "'EMPRESA-CGC', "
                "'11.222.333/0001-81', 1 FROM CONFIG",
                "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) SELECT MAX(CHAVE_CONFIG) + 1, "
                "'EMPRESA-CIDADE', "
                "'BRASILIA', 1 FROM CONFIG",
                "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) SELECT MAX(CHAVE_CONFIG) + 1, "
                "'EMPRESA-UF', 'DF', 1 "
                "FROM CONFIG",
                "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) SELECT MAX(CHAVE_CONFIG) + 1, "
                "'PEDIDO-PERCJUROSCARNE', '1', 1 FROM CONFIG" });
        // The interest test counts its days from 15 March 2026.
        plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    }
    void TearDown() override
    {
        plataforma::fixarRelogio({});
        BancoTeste::TearDown();
    }
};

TEST_F(NotaPromissoria, DataEValorPorExtenso)
{
    // Day one takes the singular "Ao um dia"; other days take "Aos ... dias". The trailing space
    // belongs to the text.
    EXPECT_EQ(Data_Por_Extenso_Promissoria(QDate(2026, 3, 1)),
        t("Ao um dia do mes de março do ano de dois mil e vinte e seis "));
    EXPECT_EQ(Data_Por_Extenso_Promissoria(QDate(2024, 12, 25)),
        t("Aos vinte e cinco dias do mes de dezembro do ano de dois mil e vinte e quatro "));
    EXPECT_EQ(Nome_Mes_Maiusculo(QDate(2026, 3, 1)), t("MARÇO"));
    // The result is filled on the left to 14 characters: 6 asterisks before 1.234,50 and 10 before
    // 0,00.
    EXPECT_EQ(Valor_Protegido_Asteriscos(d("1234.5")), QStringLiteral("******1.234,50"));
    EXPECT_EQ(Valor_Protegido_Asteriscos(d("0")), QStringLiteral("**********0,00"));
}

TEST_F(NotaPromissoria, DezLinhasDaNota)
{
    const QStringList linhas = Texto_Nota_Promissoria(QStringLiteral("05/04/2026"), QStringLiteral("JOSE DA SILVA"),
        QStringLiteral("123.456.789-09"), t("RUA A, 10, CENTRO, BRASÍLIA - DF"), d("1234.56"));
    ASSERT_EQ(linhas.size(), 10);
    const QString data = t("Aos cinco dias do mes de abril do ano de dois mil e vinte e seis ");
    // The date fills a field of 112 characters, 84 on this line and 28 on the next. This date has
    // 65, so 19 asterisks follow it and the next line starts with 28 more.
    EXPECT_EQ(linhas[0], (data + QString(112, u'*')).left(84));
    EXPECT_EQ(linhas[1], QString(112 - 84, u'*') + t(" pagarei por esta via de N O T A  P R O M I S S Ó R I A"));
    EXPECT_EQ(linhas[2], QStringLiteral("R LOJA MODELO LTDA - 11.222.333/0001-81"));
    const QString valor = QStringLiteral("UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS");
    // The amount fills 192 characters, cut into 53, 84 and 55. The first cut falls just after the
    // space behind CINQUENTA, hence the trimming; the second line starts with E SEIS CENTAVOS.
    const QString v = (valor + QString(192, u'*')).left(192);
    EXPECT_EQ(linhas[3], v.left(53).trimmed());
    EXPECT_EQ(linhas[4], v.mid(53, 84).trimmed());
    EXPECT_EQ(linhas[5], v.mid(137).trimmed());
    EXPECT_EQ(linhas[6], t("Pagável em...: BRASILIA - DF"));
    EXPECT_EQ(linhas[7], QStringLiteral("Emitente.....: JOSE DA SILVA"));
    EXPECT_EQ(linhas[8], QStringLiteral("CPF / CNPJ...: 123.456.789-09"));
    EXPECT_EQ(linhas[9], t("Endereço.....: RUA A, 10, CENTRO, BRASÍLIA - DF"));

    // An amount in words shorter than 53 characters leaves lines 5 and 6 as fill only.
    const QStringList curta = Texto_Nota_Promissoria(QStringLiteral("01/04/2026"), {}, {}, {}, d("10"));
    EXPECT_EQ(curta[3], (QStringLiteral("DEZ REAIS") + QString(53, u'*')).left(53));
    EXPECT_EQ(curta[4], QString(84, u'*'));
    EXPECT_EQ(curta[5], QString(55, u'*'));
}

TEST_F(NotaPromissoria, JurosETextoDaPrestacaoDoCarne)
{
    // One percent a day of 100,00 is 1,00.
    const Decimal jurosDia = Juros_Dia_Carne(d("100"));
    EXPECT_EQ(jurosDia, d("1"));
    // Ten days late; on or before the due date nothing.
    const Decimal atraso = Juros_Atraso_Carne(jurosDia, QDate(2026, 3, 5));
    EXPECT_EQ(atraso, d("10"));
    EXPECT_EQ(Texto_Prestacao_Carne(d("100"), atraso), QStringLiteral("( 100,00  +  10,00  =  110,00 )"));
    EXPECT_TRUE(Juros_Atraso_Carne(jurosDia, QDate(2026, 3, 15)).isZero());
    EXPECT_TRUE(Juros_Atraso_Carne(jurosDia, QDate(2026, 4, 1)).isZero());
    // With no daily interest the result is zero even 73 days late.
    EXPECT_TRUE(Juros_Atraso_Carne(Decimal(), QDate(2026, 1, 1)).isZero());

    // Four fields of twelve digits, filled with zeros: 1, the date as 05032026, then 150 and 1.5
    // in hundredths, as 15000 and 150.
    EXPECT_EQ(Codigo_Barras_Carne(1, QDate(2026, 3, 5), d("150"), d("1.5")),
        QStringLiteral("000000000001000005032026000000015000000000000150"));
}

TEST(NomeArquivoDocumento, SoCaracteresSeguros)
{
    EXPECT_EQ(Nome_Arquivo_Seguro(QStringLiteral("NP_PED01/1234")), QStringLiteral("NP_PED01-1234"));
    EXPECT_EQ(Nome_Arquivo_Seguro(QStringLiteral("CN_..\\..\\Windows\\x")), QStringLiteral("CN_..-..-Windows-x"));
    // Only the leading dot becomes an underscore; the second one stays.
    EXPECT_EQ(Nome_Arquivo_Seguro(QStringLiteral("../etc/passwd")), QStringLiteral("_.-etc-passwd"));
    // The accent is dropped, and each refused character, the space included, gives its own hyphen:
    // colon, space and quote make three.
    EXPECT_EQ(Nome_Arquivo_Seguro(QString::fromUtf8("João: \"A\" <B>|C?*")), QStringLiteral("Joao---A---B--C--"));
}

} // namespace
} // namespace pellurix
