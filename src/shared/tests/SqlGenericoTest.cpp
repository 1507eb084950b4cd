/*
 * Exercises the generic SQL helpers on a real Firebird table: column look-ups, aggregates,
 * generators, logged inserts, updates and deletes, and the log files that such writes leave. The
 * fixture creates TESTE_VALORES; a test writes rows through a UnidadeDeTrabalho, commits it, and
 * reads them back with the look-up functions or a plain query. Message boxes are scripted, so a
 * test that expects one queues its answer with mensagens().responder before the call and inspects
 * mensagens().registros() afterwards. Logs are judged as files under LogPellu, by name, number and
 * content.
 */
#include "shared/data/SqlGenerico.h"

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/Transacao.h"
#include "shared/firebird/DriverFirebird.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>

namespace pellurix {
namespace {

// A scratch table with the column types of money and quantities.
class SqlGenerico : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so without this check the
        // table would be created on a connection that may not be ready.
        if (HasFatalFailure())
            return;
        QSqlQuery ddl(banco());
        // CODIGO is the sole mandatory column, which lets tests insert rows with one or two
        // columns. VALOR keeps two decimals and QUANT four, so both scales are covered.
        ASSERT_TRUE(ddl.exec(QStringLiteral("CREATE TABLE TESTE_VALORES (CODIGO INTEGER NOT NULL PRIMARY KEY, "
                                            "NOME VARCHAR(60), VALOR NUMERIC(15,2), QUANT NUMERIC(18,4), DATA DATE)")));
    }

    // Writes one row in a unit of work of its own and commits it, so that later reads see it. The
    // name passes the same cleaning as in production: a double quote or a grave accent in it
    // raises a box, and the caller must have queued the answer. An empty QVariant stores null.
    void inserir(int codigo, const QVariant& nome, const QVariant& valor, const QVariant& quant)
    {
        UnidadeDeTrabalho unidade;
        InsereRegisto(QStringLiteral("TESTE_VALORES"),
            { QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("VALOR"), QStringLiteral("QUANT") },
            { codigo, nome, valor, quant }, unidade);
        unidade.commit();
    }

    // Builds the decimal from text, never from a double literal: 0.1 has no exact binary form, and
    // the tests on exactness would then compare rounded input.
    static QVariant dec(const char* texto)
    {
        return QVariant::fromValue(Decimal::fromString(QString::fromLatin1(texto)));
    }

    // Files written under LogPellu, relative to it.
    QStringList logs() const
    {
        // Cuts the root folder off each path by the length of the prefix, slash included.
        // QDirIterator promises no order, so callers that index the result sort it first.
        QStringList arquivos;
        QDirIterator it(pasta(QStringLiteral("LogPellu")), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            arquivos << it.next().mid(pasta(QStringLiteral("LogPellu/")).size());
        return arquivos;
    }
};

TEST_F(SqlGenerico, MostraCampoEVariantes)
{
    inserir(1, QStringLiteral("AÇÚCAR CRISTAL"), dec("10.50"), dec("1.2345"));
    // QUANT stays null in this row, for the checks below on how null is read as a number.
    inserir(2, QStringLiteral("CAFÉ"), dec("0.25"), QVariant());
    const QString t = QStringLiteral("TESTE_VALORES");
    const QString codigo = QStringLiteral("CODIGO");
    EXPECT_EQ(
        MostraCampo_Txt(t, codigo, QStringLiteral("1"), QStringLiteral("NOME")), QStringLiteral("AÇÚCAR CRISTAL"));
    EXPECT_EQ(MostraCampo_Txt(t, QStringLiteral("nome"), QStringLiteral("café"), QStringLiteral("codigo")),
        QStringLiteral("2"))
        << "table, columns and the searched value are upper-cased";
    EXPECT_EQ(MostraCampo_Txt(t, codigo, QString(), QStringLiteral("NOME")), QString())
        << "empty search matches no row";
    // Null read as a number comes back as 0, not as an empty text.
    EXPECT_EQ(MostraCampo_Num(t, codigo, QStringLiteral("2"), QStringLiteral("QUANT")), QStringLiteral("0"));
    // Numbers come back as text with a decimal comma and without trailing zeros: 10.50 in the
    // table is "10,5".
    EXPECT_EQ(MostraCampo_Num(t, codigo, QStringLiteral("1"), QStringLiteral("VALOR")), QStringLiteral("10,5"));
    EXPECT_EQ(MostraCampo_Max(t, codigo), QStringLiteral("2"));
    EXPECT_EQ(MostraCampo_Agregado(t, codigo, Agregado::Max), QStringLiteral("2"));
    EXPECT_EQ(MostraCampo_Min(t, codigo), QStringLiteral("1"));
    // The condition is appended to the statement, hence its leading " AND ", and its value is
    // bound to the "?". The lower-case pattern still finds CAFÉ, one row.
    EXPECT_EQ(MostraCampo_Count(t, codigo, Condicao(QStringLiteral(" AND NOME LIKE ?"), { QStringLiteral("caf%") })),
        QStringLiteral("1"));
    // 10.50 + 0.25 = 10.75.
    EXPECT_EQ(MostraCampo_Sum(t, QStringLiteral("VALOR")), QStringLiteral("10,75"));
    // No row has a CODIGO above 5. SQL gives null for a sum over nothing, and the function turns
    // it into 0.
    EXPECT_EQ(MostraCampo_Sum(t, QStringLiteral("VALOR"), Condicao(QStringLiteral(" AND CODIGO > ?"), { 5 })),
        QStringLiteral("0"));
    // Here a row is found but its QUANT is null, so the sum is null again and must also read as 0.
    EXPECT_EQ(MostraCampo_Sum(t, QStringLiteral("QUANT"), Condicao(QStringLiteral(" AND CODIGO = ?"), { 2 })),
        QStringLiteral("0"));
    // A value that would break a statement built by concatenation is only a value here.
    EXPECT_EQ(MostraCampo_Txt(t, QStringLiteral("NOME"), QStringLiteral("X' OR '1'='1"), codigo), QString());
    EXPECT_EQ(MostraCampo_Txt(t, QStringLiteral("NOME"), QString(300, QLatin1Char('A')), codigo), QString())
        << "a value longer than the column finds nothing";
    EXPECT_EQ(MostraCampo_Txt(t, codigo, QStringLiteral("CAMISETA"), QStringLiteral("NOME")), QString())
        << "a text that is no number, sought in a numeric column, finds nothing";
    // The numeric variant answers 0 where the text variant answers an empty text, even when the
    // sought value cannot be a number.
    EXPECT_EQ(MostraCampo_Num(t, codigo, QStringLiteral("1A"), QStringLiteral("VALOR")), QStringLiteral("0"));
}

// Searches for values that spell the names of aggregates and generators. They must be looked up as
// plain data, so the outcome depends on the stored rows alone.
TEST_F(SqlGenerico, ValorProcuradoNuncaEComando)
{
    inserir(1, QStringLiteral("MAX"), dec("1"), dec("1"));
    inserir(2, QStringLiteral("OUTRO"), dec("2"), dec("2"));
    const QString t = QStringLiteral("TESTE_VALORES");
    for (const char* valor : { "max", "MAX", "Min", "count", "SUM", "gen" }) {
        // Of the sought words just MAX is stored, and the search is upper-cased, so both "max" and
        // "MAX" must find row 1 and the other words nothing.
        const bool existe = QString::fromLatin1(valor).toUpper() == QLatin1String("MAX");
        EXPECT_EQ(MostraCampo_Txt(t, QStringLiteral("NOME"), QString::fromLatin1(valor), QStringLiteral("CODIGO")),
            existe ? QStringLiteral("1") : QString())
            << valor;
        // With "ZERO" as the last argument a search without a match gives "0" instead of an empty
        // text. When MAX is found, VALOR 1.00 reads as "1".
        EXPECT_EQ(MostraCampo(t, QStringLiteral("NOME"), QString::fromLatin1(valor), QStringLiteral("VALOR"), {},
                      QStringLiteral("ZERO")),
            existe ? QStringLiteral("1") : QStringLiteral("0"))
            << valor;
    }
}

// Separates three kinds of wrong call: an empty column name shows a box and returns an empty text,
// a malformed table name throws std::logic_error, and a well-formed name of a missing table throws
// ErroBanco.
TEST_F(SqlGenerico, ErrosDeProgramacaoNoMostraCampo)
{
    // One answer for each of the two calls with an empty column name; the two that throw get none.
    mensagens().responder({ RespOK, RespOK });
    EXPECT_EQ(
        MostraCampo_Txt(QStringLiteral("FILIAIS"), QString(), QStringLiteral("1"), QStringLiteral("NOME")), QString());
    EXPECT_EQ(MostraCampo_Txt(QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), QStringLiteral("1"), QString()),
        QString());
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("ERRO DE PROGRAMAÇAO"));
    EXPECT_THROW(MostraCampo_Txt(QStringLiteral("FILIAIS; DROP"), QStringLiteral("CODIGO"), QStringLiteral("1"),
                     QStringLiteral("NOME")),
        std::logic_error);
    EXPECT_THROW(MostraCampo_Txt(QStringLiteral("NAO_EXISTE"), QStringLiteral("CODIGO"), QStringLiteral("1"),
                     QStringLiteral("NOME")),
        ErroBanco);
}

// Money and quantities must survive storing, reading and summing digit for digit, which a passage
// through a double would not guarantee.
TEST_F(SqlGenerico, NumericosSaoExatosNaIdaENaVolta)
{
    // 9999999999999.99 has 15 digits, the full declared precision of VALOR.
    inserir(1, QStringLiteral("A"), dec("9999999999999.99"), dec("0.1234"));
    inserir(2, QStringLiteral("B"), dec("0.01"), dec("123456789.9999"));
    inserir(3, QStringLiteral("C"), dec("-0.10"), dec("0.0001"));
    QSqlQuery q = Executa_Select(QStringLiteral("select VALOR, QUANT from TESTE_VALORES order by CODIGO"));
    const char* valores[][2]
        = { { "9999999999999.99", "0.1234" }, { "0.01", "123456789.9999" }, { "-0.10", "0.0001" } };
    // The query orders by CODIGO, so the expected pairs must stand in the order in which the rows
    // were numbered.
    for (const auto& v : valores) {
        ASSERT_TRUE(q.next());
        // The scale is kept as well: -0.10 must come back with its final zero.
        EXPECT_EQ(decimalDoCampo(q, 0).toString(), QString::fromLatin1(v[0]));
        EXPECT_EQ(decimalDoCampo(q, 1).toString(), QString::fromLatin1(v[1]));
    }
    QSqlQuery soma = Executa_Select(QStringLiteral("select sum(VALOR), sum(QUANT) from TESTE_VALORES"));
    ASSERT_TRUE(soma.next());
    // 9999999999999.99 + 0.01 - 0.10 = 9999999999999.90; the cents are still right at the top of
    // the range.
    EXPECT_EQ(decimalDoCampo(soma, 0).toString(), QStringLiteral("9999999999999.90"));
    // 0.1234 + 123456789.9999 + 0.0001 = 123456790.1234.
    EXPECT_EQ(decimalDoCampo(soma, 1).toString(), QStringLiteral("123456790.1234"));
    // Beyond a double's exact range the amount is stored exactly as well.
    inserir(4, QStringLiteral("D"), dec("1"), dec("99999999999999.9999"));
    // The value has 18 significant digits, while a double holds 15 to 17, so rounding anywhere on
    // the way would show in this text.
    EXPECT_EQ(MostraCampo_Txt(QStringLiteral("TESTE_VALORES"), QStringLiteral("CODIGO"), QStringLiteral("4"),
                  QStringLiteral("QUANT")),
        QStringLiteral("99999999999999,9999"));
}

TEST_F(SqlGenerico, ProximoCodigoEGenerators)
{
    // An empty table starts at 1. After a row with code 41 the next is 42, the highest code plus
    // one.
    EXPECT_EQ(Proximo_Codigo(QStringLiteral("TESTE_VALORES"), QStringLiteral("CODIGO")), 1);
    inserir(41, QStringLiteral("A"), dec("1"), dec("1"));
    EXPECT_EQ(Proximo_Codigo(QStringLiteral("TESTE_VALORES"), QStringLiteral("CODIGO")), 42);
    // Reading the current value does not use it up: it answers 1, and the next MostraCampo_Gen
    // still hands out 1.
    EXPECT_EQ(Valor_Atual_Generator(QStringLiteral("CHAVE_AUDITOR")), QStringLiteral("1"));
    EXPECT_EQ(MostraCampo_Gen(QStringLiteral("CHAVE_AUDITOR")), QStringLiteral("1"));
    EXPECT_EQ(MostraCampo_Gen(QStringLiteral("CHAVE_AUDITOR")), QStringLiteral("2"));
    // The calls above left the generator at 2, and the step of 10 brings it to 12.
    Incrementa_Generator(QStringLiteral("CHAVE_AUDITOR"), 10);
    EXPECT_EQ(Valor_Atual_Generator(QStringLiteral("CHAVE_AUDITOR")), QStringLiteral("12"));
}

TEST_F(SqlGenerico, AspasDuplasECraseSaoRetiradasSalvoComMarcador)
{
    // The name below holds a double quote and a grave accent. Each raises its own box, so two
    // answers are needed.
    mensagens().responder({ RespOK, RespOK });
    inserir(1, QStringLiteral("TUBO 1/2\" `A"), dec("1"), dec("1"));
    EXPECT_EQ(mensagens().registros().size(), 2);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("CARACTERE INDESEJÁVEL AO BANCO DE DADOS"));
    // Just the two characters are taken out; the blank between them stays, which gives "TUBO 1/2
    // A".
    EXPECT_EQ(MostraCampo_Txt(QStringLiteral("TESTE_VALORES"), QStringLiteral("CODIGO"), QStringLiteral("1"),
                  QStringLiteral("NOME")),
        QStringLiteral("TUBO 1/2 A"));

    UnidadeDeTrabalho unidade;
    // The marker inside the value permits the double quotes and is itself removed before storing.
    // No answer is queued here because no box may appear.
    AlteraRegistro(QStringLiteral("TESTE_VALORES"), QStringLiteral("NOME"),
        QStringLiteral("TUBO 1/2\"|FORCAR_ACEITACAO_DE_ASPAS_DUPLAS=SIM|"),
        Condicao(QStringLiteral(" where CODIGO = ?"), { 1 }), unidade);
    unidade.commit();
    EXPECT_EQ(MostraCampo_Txt(QStringLiteral("TESTE_VALORES"), QStringLiteral("CODIGO"), QStringLiteral("1"),
                  QStringLiteral("NOME")),
        QStringLiteral("TUBO 1/2\""));
}

// The prepared insert cleans every row as InsereRegisto does and runs the same statement for each.
TEST_F(SqlGenerico, InsercaoPreparadaLimpaCadaLinhaComoAInsercaoSimples)
{
    // One answer is enough: of the two accepted rows, only 21 has a quote without the marker.
    mensagens().responder(RespOK);
    {
        UnidadeDeTrabalho unidade;
        // Declared after the unit of work, so it is destroyed before it; the prepared insert uses
        // that unit and must not outlive it.
        InsercaoLogada linhas(
            QStringLiteral("TESTE_VALORES"), { QStringLiteral("CODIGO"), QStringLiteral("NOME") }, unidade);
        linhas.inserir({ 21, QStringLiteral("TUBO 1/2\"") });
        linhas.inserir({ 22, QStringLiteral("TUBO 3/4\"|FORCAR_ACEITACAO_DE_ASPAS_DUPLAS=SIM|") });
        // Two columns were declared, so a row with one value is refused. The refusal leaves the
        // unit usable: rows 21 and 22 are still committed below.
        EXPECT_THROW(linhas.inserir({ 23 }), std::logic_error);
        // A prepared statement has fixed text and its parameters carry values, so an SQL
        // expression has no place in a row and is refused.
        EXPECT_THROW(
            linhas.inserir({ 23, QVariant::fromValue(ExpressaoSql { QStringLiteral("'X'"), {} }) }), std::logic_error);
        unidade.commit();
    }
    EXPECT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(MostraCampo_Txt(QStringLiteral("TESTE_VALORES"), QStringLiteral("CODIGO"), QStringLiteral("21"),
                  QStringLiteral("NOME")),
        QStringLiteral("TUBO 1/2"));
    EXPECT_EQ(MostraCampo_Txt(QStringLiteral("TESTE_VALORES"), QStringLiteral("CODIGO"), QStringLiteral("22"),
                  QStringLiteral("NOME")),
        QStringLiteral("TUBO 3/4\""));
}

// Texts without a quote, a grave accent or a bar pass the cleaning untouched; a marker alone is still taken out.
TEST_F(SqlGenerico, InsercaoPreparadaSoTiraOQueDeveDosTextos)
{
    // Pairs of the text as written and the text expected in the table. A bar that opens no marker
    // stays, as in "3|8", and so does the acute accent in D´ORO, which is not the grave one. A
    // marker goes whether it stands at the start or at the end.
    const struct {
        QString escrito;
        QString gravado;
    } casos[] = {
        { QStringLiteral("CONDOMINIO PLAZA D´ORO"), QStringLiteral("CONDOMINIO PLAZA D´ORO") },
        { QStringLiteral("PARAFUSO 3|8 ÇÃ €"), QStringLiteral("PARAFUSO 3|8 ÇÃ €") },
        { QStringLiteral("ROSCA|FORCAR_ACEITACAO_DE_CRASE_SOLTO=SIM|"), QStringLiteral("ROSCA") },
        { QStringLiteral("|FORCAR_ACEITACAO_DE_ASPAS_DUPLAS=SIM|BUCHA"), QStringLiteral("BUCHA") },
        { QStringLiteral("ARRUELA `A`|FORCAR_ACEITACAO_DE_CRASE_SOLTO=SIM|"), QStringLiteral("ARRUELA `A`") },
        { QStringLiteral(" "), QStringLiteral(" ") },
    };
    {
        UnidadeDeTrabalho unidade;
        InsercaoLogada linhas(
            QStringLiteral("TESTE_VALORES"), { QStringLiteral("CODIGO"), QStringLiteral("NOME") }, unidade);
        // Incremented before use, so the six cases get the codes 31 to 36. The reading loop below
        // counts the same way and relies on the same order.
        int codigo = 30;
        for (const auto& caso : casos)
            linhas.inserir({ ++codigo, caso.escrito });
        unidade.commit();
    }
    // No answer was queued for these rows: taking out a marker is silent, and none of the texts
    // has a character that calls for a box.
    EXPECT_TRUE(mensagens().registros().isEmpty());
    int codigo = 30;
    for (const auto& caso : casos)
        EXPECT_EQ(MostraCampo_Txt(QStringLiteral("TESTE_VALORES"), QStringLiteral("CODIGO"), QString::number(++codigo),
                      QStringLiteral("NOME")),
            caso.gravado)
            << qPrintable(caso.escrito);
}

// The table argument may carry a log request in front of the table name: ARQ_LOG=, a file, an
// identifier and the table, parted by bars.
TEST_F(SqlGenerico, LogDeOperacaoComArqLog)
{
    {
        UnidadeDeTrabalho unidade;
        // The first insert names a log file and the second leaves the name empty. Both must write
        // their row, but only the first may leave a log.
        InsereRegisto(QStringLiteral("ARQ_LOG=C:\\LOG.TXT|26042015170536|TESTE_VALORES"), { QStringLiteral("CODIGO") },
            { 7 }, unidade);
        InsereRegisto(
            QStringLiteral("ARQ_LOG=|26042015170537|TESTE_VALORES"), { QStringLiteral("CODIGO") }, { 8 }, unidade);
        unidade.commit();
    }
    // Counting two rows shows that the prefix was taken off the table name in both statements.
    EXPECT_EQ(MostraCampo_Count(QStringLiteral("TESTE_VALORES"), QStringLiteral("CODIGO")), QStringLiteral("2"));
    const QStringList arquivos = logs();
    ASSERT_EQ(arquivos.size(), 1) << arquivos.join(QLatin1Char(',')).toStdString();
    // The request named a path on a drive, yet the log is found below LogPellu.
    QFile log(pasta(QStringLiteral("LogPellu/")) + arquivos.first());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(log.readAll());
    // One operation leaves two entries under the same identifier, with "a" for its start and "b"
    // for its end.
    EXPECT_TRUE(texto.contains(QStringLiteral("linhaID 26042015170536a Inicio Insere (TRANSA=")));
    EXPECT_TRUE(texto.contains(QStringLiteral("linhaID 26042015170536b Fim    Insere (TRANSA=")));
    // The log shows the value itself, not a parameter mark. The pattern leaves the white space
    // before it open.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral(R"(Values \(\s*7\))"))));
    EXPECT_FALSE(texto.contains(QStringLiteral("26042015170537")));
}

TEST_F(SqlGenerico, LogDeScriptsTentativaEExecutado)
{
    // This setting switches on the logs of executed scripts; without it the plain table name used
    // below would leave no file.
    ASSERT_TRUE(
        ConfigGrava(QStringLiteral("GERAL-SALVAR_LOGS_SCRIPTS_EXC_ALT"), QStringLiteral("S"), QStringLiteral("N")));
    // Clears whatever is there already, so that the count below covers the two commands of this
    // test alone.
    for (const QString& f : logs())
        QFile::remove(pasta(QStringLiteral("LogPellu/")) + f);
    {
        // This unit is never committed. The logs are files, so they must remain even though the
        // database work is given up.
        UnidadeDeTrabalho unidade;
        EXPECT_THROW(
            InsereRegisto(QStringLiteral("TESTE_VALORES"), { QStringLiteral("CODIGOX") }, { 1 }, unidade), ErroBanco);
        // No row has code 99, but the command itself succeeds, and that is enough for it to be
        // logged as executed.
        ExcluiRegistro(QStringLiteral("TESTE_VALORES"), Condicao(QStringLiteral(" where CODIGO = ?"), { 99 }), unidade);
    }
    QStringList arquivos = logs();
    // The paths part after the day folder, where "TENTATIVAS" sorts before "TRANSA" because E
    // comes before R. The failed insert is therefore first and the delete second.
    arquivos.sort();
    ASSERT_EQ(arquivos.size(), 2) << arquivos.join(QLatin1Char(',')).toStdString();
    // Date, transaction number and time differ from run to run, so the pattern fixes their number
    // of digits and not their values.
    EXPECT_TRUE(arquivos[0].contains(QRegularExpression(QStringLiteral(
        R"(^Scripts/Ano\d{4}_Mes\d\d_Dia\d\d/TENTATIVAS/TRANSA\d{9}_TESTE_VALORES_XXXXXXXXXX_ALT_HS\d{6}\.sql$)"))))
        << arquivos[0].toStdString();
    EXPECT_TRUE(arquivos[1].contains(QRegularExpression(
        QStringLiteral(R"(^Scripts/Ano\d{4}_Mes\d\d_Dia\d\d/TRANSA\d{9}_TESTE_VALORES_XXXXXXXXXX_EXC_HS\d{6}\.sql$)"))))
        << arquivos[1].toStdString();
    QFile excluiu(pasta(QStringLiteral("LogPellu/")) + arquivos[1]);
    ASSERT_TRUE(excluiu.open(QIODevice::ReadOnly));
    // The log ends its lines with CR LF. The fixed positions below depend on the header keeping
    // its lines and their order, with the script starting at index 7.
    const QStringList linhas = QString::fromLatin1(excluiu.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("NR_TRANSACAO=")));
    EXPECT_EQ(linhas[6], QStringLiteral("FILIAL_LOGADA=1"));
    EXPECT_EQ(linhas[7], QStringLiteral("SCRIPT=Delete from TESTE_VALORES"));
    // The where clause gets a line of its own, and the bound 99 is written in place of the "?".
    EXPECT_EQ(linhas[8], QStringLiteral("  WHERE CODIGO = 99"));
}

TEST_F(SqlGenerico, LogDeScriptsGuardaCadaComandoDoMesmoSegundo)
{
    ASSERT_TRUE(
        ConfigGrava(QStringLiteral("GERAL-SALVAR_LOGS_SCRIPTS_EXC_ALT"), QStringLiteral("S"), QStringLiteral("N")));
    inserir(1, QStringLiteral("A"), dec("1"), dec("1"));
    for (const QString& f : logs())
        QFile::remove(pasta(QStringLiteral("LogPellu/")) + f);
    // With the clock held at 14:05:09 both updates get the same time in their log names, HS140509.
    // On a running clock they could fall into different seconds and the case would not be tested.
    plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9)));
    {
        // As a password change writes two columns of one row.
        UnidadeDeTrabalho unidade;
        const Condicao doCodigo(QStringLiteral(" where CODIGO = ?"), { 1 });
        AlteraRegistro(
            QStringLiteral("TESTE_VALORES"), QStringLiteral("NOME"), QStringLiteral("PRIMEIRO"), doCodigo, unidade);
        AlteraRegistro(QStringLiteral("TESTE_VALORES"), QStringLiteral("QUANT"), 42, doCodigo, unidade);
        unidade.commit();
    }
    // Comes after the commit, so that everything in the unit runs under the held time.
    plataforma::fixarRelogio(QDateTime());
    QStringList arquivos = logs();
    arquivos.sort();
    // Two commands share the file names of that second. Each of the two files must hold both, so
    // the second update is added to the text of the first and does not replace it.
    ASSERT_EQ(arquivos.size(), 2) << arquivos.join(QLatin1Char(',')).toStdString();
    for (const QString& arquivo : arquivos) {
        EXPECT_TRUE(arquivo.endsWith(QStringLiteral("_TESTE_VALORES_XXXXXXXXXX_ALT_HS140509.sql")))
            << arquivo.toStdString();
        QFile f(pasta(QStringLiteral("LogPellu/")) + arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromLatin1(f.readAll());
        EXPECT_EQ(texto.count(QStringLiteral("NR_TRANSACAO=")), 2) << arquivo.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("SCRIPT=Update TESTE_VALORES set NOME = 'PRIMEIRO'")));
        EXPECT_TRUE(texto.contains(QStringLiteral("SCRIPT=Update TESTE_VALORES set QUANT = 42")));
    }
}

// Several columns of a row in one statement, each value cleaned as a column's own update cleans it; a log, of the
// operation or of the scripts, asks for one statement per column instead.
TEST_F(SqlGenerico, AlteraColunasNumComandoQuandoNenhumLogPedeUmPorColuna)
{
    inserir(1, QStringLiteral("A"), dec("1"), dec("1"));
    // A second row that the condition must leave alone.
    inserir(2, QStringLiteral("B"), dec("2"), dec("2"));
    mensagens().responder(RespOK);
    {
        UnidadeDeTrabalho unidade;
        // Without the setting, a plain table name leaves no log; a name with the ARQ_LOG prefix
        // does, whatever the setting.
        EXPECT_FALSE(EscritaDeixaLog(QStringLiteral("TESTE_VALORES"), unidade));
        EXPECT_TRUE(EscritaDeixaLog(QStringLiteral("ARQ_LOG=C:\\LOG.TXT|26042015170536|TESTE_VALORES"), unidade));
        // Taken as a starting point because the counter already includes earlier commands, such as
        // the two inserts; just the difference matters.
        const quint64 antes = firebird::comandosExecutadosFirebird();
        // Covers a text that needs cleaning, a number and a typed null date in one call, with the
        // table name in lower case.
        AlteraColunas(QStringLiteral("teste_valores"),
            { { QStringLiteral("NOME"), QStringLiteral("TUBO 1/2\"") }, { QStringLiteral("QUANT"), 42 },
                { QStringLiteral("DATA"), QVariant(QMetaType(QMetaType::QDate)) } },
            Condicao(QStringLiteral(" where CODIGO = ?"), { 1 }), unidade);
        // Three columns, one command. One command per column would give 3 here.
        EXPECT_EQ(firebird::comandosExecutadosFirebird() - antes, 1u);
        unidade.commit();
    }
    EXPECT_EQ(mensagens().registros().size(), 1);
    QSqlQuery q(banco());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT CODIGO, NOME, QUANT, DATA FROM TESTE_VALORES ORDER BY CODIGO")));
    QStringList linhas;
    while (q.next())
        linhas << QStringLiteral("%1 %2 %3 %4")
                      .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                          q.value(3).isNull() ? QStringLiteral("null") : q.value(3).toString());
    // Row 1 has the quote removed, the new quantity and a null date, while row 2 is unchanged.
    EXPECT_EQ(linhas, QStringList({ QStringLiteral("1 TUBO 1/2 42 null"), QStringLiteral("2 B 2 null") }));
    EXPECT_TRUE(logs().isEmpty()) << logs().join(QLatin1Char(',')).toStdString();

    // Turned on last, since the checks above need it off. From here on even the plain table name
    // leaves a log.
    ASSERT_TRUE(
        ConfigGrava(QStringLiteral("GERAL-SALVAR_LOGS_SCRIPTS_EXC_ALT"), QStringLiteral("S"), QStringLiteral("N")));
    UnidadeDeTrabalho unidade;
    EXPECT_TRUE(EscritaDeixaLog(QStringLiteral("TESTE_VALORES"), unidade));
}

// The text between the two markers is the path of a file, and the content of that file is run as
// the command.
TEST_F(SqlGenerico, RodaSqlGenericoDeArquivo)
{
    QFile script(pasta(QStringLiteral("comando.sql")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("insert into TESTE_VALORES (CODIGO, NOME) values (5, 'DO ARQUIVO')");
    // Closing flushes the buffered text; the command is read from disk right after.
    script.close();
    UnidadeDeTrabalho unidade;
    EXPECT_TRUE(RodaSqlGenerico(
        QStringLiteral("#INI_ARQ_SQL_TXT#") + script.fileName() + QStringLiteral("#FIM_ARQ_SQL_TXT#"), unidade));
    // The same call with lower-case markers throws, and the unit can still commit the row of the
    // first call.
    EXPECT_THROW(
        RodaSqlGenerico(
            QStringLiteral("#ini_arq_sql_txt#") + script.fileName() + QStringLiteral("#fim_arq_sql_txt#"), unidade),
        Erro);
    unidade.commit();
    EXPECT_EQ(MostraCampo_Txt(QStringLiteral("TESTE_VALORES"), QStringLiteral("CODIGO"), QStringLiteral("5"),
                  QStringLiteral("NOME")),
        QStringLiteral("DO ARQUIVO"));
}

} // namespace
} // namespace pellurix
