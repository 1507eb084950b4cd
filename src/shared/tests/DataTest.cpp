/*
 * Fixes the behaviour of the functions that read, validate, format and calculate with dates typed
 * as day/month/year. The clock is held at 15 June 2025, so results that depend on the current year
 * do not change with the day of the run. Readers report bad input with a null QDate, while
 * validators return false and usually show a box, whose answer must be queued first. Blank edit
 * masks such as "  /  /    " count as empty in many of these functions, and the tests record where
 * that differs.
 */
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/datas/Datas.h"
#include "testsupport/AmbienteTeste.h"
#include "shared/texto/ValidacaoCampos.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

using ::pellurix::teste::t;

// Runs each test with the clock stopped, since missing and two-digit years are completed from the
// current date.
class Data : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        // Setting up stops here when the base failed, because its fatal assertions do not leave
        // this function by themselves.
        if (HasFatalFailure())
            return;
        plataforma::fixarRelogio(QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
    }
};

TEST_F(Data, LeituraDeTextosDeData)
{
    // A null date in the table means the text is refused. Outer blanks and single digits are
    // accepted; other separators, trailing characters and impossible days are not. With the clock
    // in 2025, "75" is exactly fifty years back and stays 1975, while "74" would be fifty-one and
    // becomes 2074.
    const struct {
        const char* texto;
        QDate data;
    } casos[] = {
        { "07/03/2016", QDate(2016, 3, 7) },
        { "7/3/2016", QDate(2016, 3, 7) },
        { " 07/03/16 ", QDate(2016, 3, 7) },
        { "01/01/75", QDate(1975, 1, 1) }, // within fifty years of 2025
        { "01/01/74", QDate(2074, 1, 1) },
        { "29/02/2024", QDate(2024, 2, 29) },
        { "07/03", QDate(2025, 3, 7) }, // no year: this year
        { "29/02/2023", QDate() },
        { "31/04/2023", QDate() },
        { "99/99/9999", QDate() },
        { "  /  /    ", QDate() },
        { "07-03-2016", QDate() },
        { "07/03/2016x", QDate() },
        { "", QDate() },
    };
    for (const auto& c : casos)
        EXPECT_EQ(Converte_Texto_Data(t(c.texto)), c.data) << c.texto;
}

TEST_F(Data, ValidaDataAceitaMascaraEPerguntaPorDatasAntigas)
{
    for (const char* vazia : { "  /  /    ", "  /  /  ", "", "  ", " // " })
        EXPECT_TRUE(Valida_Data(t(vazia), true)) << vazia;
    // A mask edit with a half-typed day or month holds blanks before the numbers.
    for (const char* comBrancos : { "1 /03/2016", " 7/ 3/2016", "07/03/ 2016" })
        EXPECT_TRUE(Valida_Data(t(comBrancos), false)) << comBrancos;
    // None of the accepted texts above may have opened a box.
    EXPECT_TRUE(mensagens().registros().isEmpty());

    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_Data(t("31/02/2020"), false));
    EXPECT_EQ(mensagens().registros().last().titulo, t("ERRO DATA"));
    EXPECT_EQ(mensagens().registros().last().texto, t("(31/02/2020)||Data incorreta."));

    // With true as second argument an old date is put to the user, and the answer becomes the
    // result: No gives false here, Yes gives true below.
    mensagens().responder(RespNao);
    EXPECT_FALSE(Valida_Data(t("01/01/1975"), true));
    EXPECT_EQ(mensagens().registros().last().tipo, MsgPergunta);
    EXPECT_EQ(mensagens().registros().last().texto,
        t("Alerta data (01/01/1975) !!!|Data informada muito antiga.||Deseja prosseguir o processo em andamento "
          "com essa data ?"));
    mensagens().responder(RespSim);
    EXPECT_TRUE(Valida_Data(t("01/01/1975"), true));
    // No answer is queued for these two: with false the age is not questioned, and 1980 is recent
    // enough even with true.
    EXPECT_TRUE(Valida_Data(t("01/01/1975"), false));
    EXPECT_TRUE(Valida_Data(t("01/01/1980"), true));
}

TEST_F(Data, ValidaDataMaskEditPeloTipoDeEdit)
{
    // The kind of edit has not been chosen yet, so even a good date is refused with a
    // programming-error box.
    mensagens().responder(RespOK);
    EXPECT_FALSE(ValidaDataMaskEdit(t("01/01/2020"), t("data")));
    EXPECT_TRUE(
        mensagens().registros().last().texto.startsWith(t("Erro fatal de programaçao na funçao ValidaDataMaskEdit()")));

    // The kind of edit is shared state read by ValidaDataMaskEdit, so it must be set before the
    // call. MASKEDIT accepts a blank mask as empty.
    validacaoCampos()._sTipoDeValidacao = t("MASKEDIT");
    EXPECT_TRUE(ValidaDataMaskEdit(t("  /  /    "), t("data de entrega")));
    EXPECT_TRUE(ValidaDataMaskEdit(t("10/10/2020"), t("data de entrega")));

    // For DBEDIT only a truly empty text is empty; a blank mask is an invalid date and gets a
    // warning that names the field.
    validacaoCampos()._sTipoDeValidacao = t("DBEDIT");
    EXPECT_TRUE(ValidaDataMaskEdit(QString(), t("data de entrega")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(ValidaDataMaskEdit(t("  /  /    "), t("data de entrega")));
    const auto& r = mensagens().registros().last();
    EXPECT_EQ(r.tipo, MsgAviso);
    EXPECT_EQ(r.titulo, t("DATA INVÁLIDA"));
    EXPECT_EQ(r.texto, t("A data de entrega   /  /    |é uma data inválida"));
}

TEST_F(Data, HorasEMesAno)
{
    for (const char* valida : { "  :  :  ", "  :  :    ", " :: ", "", "23:59:59", "08:30", "0:0:0" })
        EXPECT_TRUE(Valida_Hora(t(valida))) << valida;
    // Two answers, one for each of the two refused times that follow.
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(Valida_Hora(t("24:00:00")));
    EXPECT_FALSE(Valida_Hora(t("12:60")));
    EXPECT_EQ(mensagens().registros().last().titulo, t("ERRO VALIDAÇAO HORÁRIO"));
    EXPECT_EQ(mensagens().registros().last().texto, t("(12:60)||Horas incorreta."));

    EXPECT_FALSE(Valida_MesAno(t("  /    "))) << "empty: false without a box";
    EXPECT_TRUE(Valida_MesAno(t("02/2024")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_MesAno(t("13/2024")));
    EXPECT_EQ(mensagens().registros().last().texto, t("(13/2024)||Mes/Ano inválido."));
    // Two boxes for the times and one for month 13 make three, so the valid and empty inputs were
    // all silent.
    EXPECT_EQ(mensagens().registros().size(), 3);
}

TEST_F(Data, FormatosDeTelaArquivoESql)
{
    // The SQL text carries its own quotes and puts the month first: 7 March becomes '03/07/2016'.
    // Empty and impossible dates become the bare word Null, ready to be placed in a statement.
    EXPECT_EQ(Formata_Data_SQL(t("07/03/2016")), t("'03/07/2016'"));
    EXPECT_EQ(Formata_Data_SQL(t(" 7/3/16 ")), t("'03/07/2016'"));
    EXPECT_EQ(Formata_Data_SQL(QString()), t("Null"));
    EXPECT_EQ(Formata_Data_SQL(t("  /  /    ")), t("Null"));
    EXPECT_EQ(Formata_Data_SQL(t("31/02/2016")), t("Null"));
    EXPECT_EQ(Formata_Data_SQL_AMD(t("07/03/2016")), t("'2016/03/07'"));
    EXPECT_EQ(Formata_Data_SQL_AMD(t("  /  /  ")), t("Null"));
    // This variant gives a value to bind instead of SQL text, so it has no quotes and its empty
    // form is a null QVariant.
    EXPECT_EQ(Valor_Data_SQL(t("07/03/2016")), QVariant(QDate(2016, 3, 7)));
    EXPECT_TRUE(Valor_Data_SQL(t("  /  /    ")).isNull());

    EXPECT_EQ(Formata_Data_DDMMAA(t("07/03/2016")), t("07/03/16"));
    EXPECT_EQ(Formata_Data_DDMMAA(t("  /  /    ")), QString());
    // An impossible date gives a blank mask here, unlike an empty one, which gives an empty
    // string.
    EXPECT_EQ(Formata_Data_DDMMAA(t("99/99/9999")), t("  /  /  "));

    EXPECT_EQ(Formata_Data_MDA(t("07/03/2016")), t("3/7/2016"));
    EXPECT_EQ(Formata_Data_MDA(t("  /  /    ")), QString());
    mensagens().responder(RespOK);
    EXPECT_EQ(Formata_Data_MDA(t("32/01/2016")), QString());
    EXPECT_EQ(mensagens().registros().last().titulo, t("ERRO VALIDAÇAO DATA"));
    EXPECT_EQ(mensagens().registros().last().texto, t("(32/01/2016)|Data incorreta."));

    // Without a readable date the pattern itself becomes a mask: its letters turn into blanks and
    // its slashes stay. "mmm" has no mask and gives an empty text.
    const struct {
        const char* data;
        const char* padrao;
        const char* esperado;
    } textos[] = {
        { "", "dd/mm/yyyy", "  /  /    " },
        { "", "dd/mm/yy", "  /  /  " },
        { "xx", "mm/yy", "  /  " },
        { "", "dd", "  " },
        { "", "mmm", "" },
        { "07/03/2016", "mm/yyyy", "03/2016" },
        { "07/03/2016", "dd/mm/yy", "07/03/16" },
        { "07/03/2016", "d/m/yyyy", "7/3/2016" },
    };
    for (const auto& c : textos)
        EXPECT_EQ(Formata_Data_Texto(t(c.data), t(c.padrao)), t(c.esperado)) << c.data << " " << c.padrao;
    // "mm" is the month after "dd/" but the minutes after "hh:", hence 03 in one place and 05 in
    // the other.
    EXPECT_EQ(
        formatarData(QDateTime(QDate(2016, 3, 7), QTime(9, 5, 4)), t("dd/mm/yyyy hh:mm:ss")), t("07/03/2016 09:05:04"));

    EXPECT_EQ(Dia_Texto(QDate(2016, 3, 7)), t("07"));
    EXPECT_EQ(Mes_Texto(QDate(2016, 3, 7)), t("03"));
    EXPECT_EQ(Ano_Texto(QDate(16, 3, 7)), t("0016"));
    // Names are padded to nine characters, and the month must be given as two digits: "3" finds
    // nothing.
    EXPECT_EQ(Nome_Do_Mes(t("03")), t("Marco    "));
    EXPECT_EQ(Nome_Do_Mes(t("09")), t("Setembro "));
    EXPECT_EQ(Nome_Do_Mes(t("13")), QString());
    EXPECT_EQ(Nome_Do_Mes(t("3")), QString());

    // The expected text is computed through toLocalTime as well, so the check holds in whatever
    // time zone the machine uses.
    const QDateTime utc(QDate(2024, 1, 2), QTime(3, 4, 5), QTimeZone::utc());
    EXPECT_EQ(Formata_Data_Hora_Arquivo(utc), utc.toLocalTime().toString(t("dd/MM/yyyy-hh:mm:ss")));
}

TEST_F(Data, DatasDeArquivosBancariosENotas)
{
    // Six digits are read as day, month and short year, eight as day, month and full year, and
    // what follows them is ignored.
    EXPECT_EQ(Converte_Data_Arquivo(t("070316")), QDate(2016, 3, 7));
    EXPECT_EQ(Converte_Data_Arquivo(t("07032016xx")), QDate(2016, 3, 7));
    EXPECT_EQ(Converte_Data_Arquivo(t("000000")), QDate());
    EXPECT_EQ(Converte_Data_Arquivo(t("      ")), QDate());
    EXPECT_EQ(Converte_Data_Arquivo(t("00000000")), QDate());
    // Zeros and blanks stand for no date and are silent; an impossible date such as 31 February
    // also gives no date but shows a box.
    mensagens().responder(RespOK);
    EXPECT_EQ(Converte_Data_Arquivo(t("310216")), QDate());
    EXPECT_EQ(mensagens().registros().last().titulo, t("ERRO DATA"));

    // The format text selects a layout and is not read letter by letter: "mmddYYYY" takes 07032024
    // as 7 March, and "dd/mm/yyyy" yields no date even for a valid text.
    const struct {
        const char* texto;
        const char* formato;
        QDate data;
    } casos[] = {
        { "2024-02-29", "YYYY-mm-dd", QDate(2024, 2, 29) },
        { "2023-02-29", "YYYY-mm-dd", QDate() },
        { "0000-00-00", "YYYY-mm-dd", QDate() },
        { "2024-00-10", "YYYY-mm-dd", QDate() },
        { "07/03/2024", "00/00/0000", QDate(2024, 3, 7) },
        { "00/00/0000", "00/00/0000", QDate() },
        { "07032024", "mmddYYYY", QDate(2024, 3, 7) },
        { "ab/03/2024", "00/00/0000", QDate() },
        { "07/03/2024", "dd/mm/yyyy", QDate() },
        { "", "YYYY-mm-dd", QDate() },
    };
    for (const auto& c : casos)
        EXPECT_EQ(Texto_Para_Data(t(c.texto), t(c.formato)), c.data) << c.texto << " " << c.formato;
}

TEST_F(Data, AritmeticaDeMesesEDias)
{
    EXPECT_EQ(Soma_Meses_MesAno(t("12/2015"), 1), t("01/2016"));
    // 25 months are two years and one month, so 05/2015 becomes 06/2017.
    EXPECT_EQ(Soma_Meses_MesAno(t("05/2015"), 25), t("06/2017"));
    EXPECT_EQ(Soma_Meses_MesAno(t(" 5/2015"), 0), t("05/2015")) << "n <= 0 normalises";
    EXPECT_EQ(Subtrai_Meses_MesAno(t("01/2016"), 13), t("12/2014"));
    EXPECT_EQ(Subtrai_Meses_MesAno(t("03/2016"), 2), t("01/2016"));
    // A negative count does not reverse the direction; the month comes back unchanged.
    EXPECT_EQ(Subtrai_Meses_MesAno(t("03/2016"), -4), t("03/2016"));

    // 1900 is divisible by 100 but not by 400, so it is not a leap year, while 2000 is. Month 13
    // has no days instead of raising an error.
    const struct {
        int ano, mes, dias;
    } meses[] = {
        { 2000, 2, 29 },
        { 1900, 2, 28 },
        { 2024, 2, 29 },
        { 2023, 2, 28 },
        { 2023, 4, 30 },
        { 2023, 12, 31 },
        { 2023, 13, 0 },
    };
    for (const auto& c : meses)
        EXPECT_EQ(Dias_No_Mes(c.ano, c.mes), c.dias) << c.ano << "/" << c.mes;

    // A day beyond the end of the month is brought back to its last day, so 31/02/2024 becomes the
    // 29th.
    EXPECT_EQ(Ajusta_Dia_Valido_Mes(t("31/02/2024")), QDate(2024, 2, 29));
    EXPECT_EQ(Ajusta_Dia_Valido_Mes(t("31/04/2023")), QDate(2023, 4, 30));
    EXPECT_EQ(Ajusta_Dia_Valido_Mes(t("30/02/1900")), QDate(1900, 2, 28));
    EXPECT_EQ(Ajusta_Dia_Valido_Mes(t("xx/13/2023")), QDate());

    const QDateTime base(QDate(2024, 3, 1), QTime(0, 0));
    // Differences are rounded to whole days: 3.999 gives 4 and 0.4 gives 0. When the first date is
    // the earlier one the result is 0, not negative.
    EXPECT_EQ(Dias_Entre_Datas(base.addSecs(qint64(3.999 * 86400)), base), 4);
    EXPECT_EQ(Dias_Entre_Datas(base.addSecs(qint64(0.4 * 86400)), base), 0);
    EXPECT_EQ(Dias_Entre_Datas(base, base.addDays(2)), 0);
    EXPECT_EQ(Dias_Entre_Datas(QDate(2024, 3, 1), QDate(2024, 2, 1)), 29);
    EXPECT_EQ(Dias_Entre_Datas(QDate(2025, 1, 1), QDate(2024, 1, 1)), 366);
}

} // namespace
} // namespace pellurix
