/*
 * Guards the rule that a change to the CONFIG table cannot go unnoticed by the settings kept in
 * memory. Two tests scan text, the program's sources for calls that run statements and the
 * database scripts for triggers or procedures that write the table. The other two feed sample SQL
 * to the functions that recognise such a change and decide whether it can be ignored. The scans
 * need the source tree on disk when the tests run, at the path compiled in as PELLURIX_FONTES.
 */
#include "shared/firebird/EscritasConfig.h"
#include "shared/tests/FontesDoPrograma.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QVariant>
#include <gtest/gtest.h>
#include <ibase.h>

// The settings a unit of work keeps are dropped by any change of CONFIG because every statement of the program
// runs through the driver's one routine, which knows a statement that changes the table by its text. A statement
// run past that routine, or a trigger or procedure that writes the table behind another statement, would leave a
// unit with settings no longer stored: these tests fail when one appears.
namespace pellurix {
namespace {

// A file that cannot be opened reads as empty text, in which the patterns find nothing.
QString ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(PortaConfig, SoOExecutorDoDriverRodaComandos)
{
    // The client library's calls that run a statement.
    static const QRegularExpression roda(
        QStringLiteral(R"((->|\.)\s*(execute|openCursor|executeDyn)\s*\(|\bisc_dsql_)"));
    // The one source allowed to make these calls. It is compared by the end of the path, since the
    // listing gives paths with the folder in front.
    const QString porta = QStringLiteral("shared/firebird/ResultadoFirebird.cpp");
    QStringList fora;
    int lidos = 0;
    for (const QString& caminho : teste::fontesDoPrograma()) {
        if (caminho.endsWith(porta))
            continue;
        ++lidos;
        const QString codigo = ler(caminho);
        // The pattern wants an arrow or a point before the name, so a declaration such as "void
        // execute(" does not count, but any name starting with isc_dsql_ does. It reads plain
        // text: a call quoted in a comment or a string is reported too.
        for (auto m = roda.globalMatch(codigo); m.hasNext();) {
            const QRegularExpressionMatch achado = m.next();
            // Sixty characters from the match on are enough to recognise the call in the failure
            // message.
            fora << caminho + QStringLiteral(": ") + codigo.mid(achado.capturedStart(), 60);
        }
    }
    // An empty or wrong source list would find no offender and pass; the minimum turns that into a
    // failure.
    EXPECT_GT(lidos, 500);
    EXPECT_TRUE(fora.isEmpty()) << "statements run past the driver's routine:\n"
                                << qPrintable(fora.join(QLatin1Char('\n')));
    // Runs the same pattern on the excepted source, where it must match. If the driver moved or
    // began to use other calls, the scan above would look for something nobody writes and pass
    // without proving anything.
    EXPECT_TRUE(roda.match(ler(QStringLiteral(PELLURIX_FONTES "/") + porta)).hasMatch())
        << "the scan looks for the calls the driver's routine makes";
}

TEST(PortaConfig, NenhumGatilhoOuProcedimentoGravaConfig)
{
    static const QRegularExpression corpo(QStringLiteral(R"(\bCREATE\s+(OR\s+ALTER\s+)?(TRIGGER|PROCEDURE)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    // The closing word boundary keeps longer names out: in CONFIG_IMPRESSORAS the underscore
    // continues the word, so a write to that table does not match.
    static const QRegularExpression grava(
        QStringLiteral(R"(\b(UPDATE|INSERT\s+INTO|DELETE\s+FROM|MERGE\s+INTO)\s+CONFIG\b)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList fora;
    int lidos = 0;
    QDirIterator it(QStringLiteral(PELLURIX_FONTES "/../db"), { QStringLiteral("*.sql") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        ++lidos;
        const QString texto = ler(caminho);
        const QRegularExpressionMatch inicio = corpo.match(texto);
        // The search for a write starts at the first trigger or procedure of the script. An INSERT
        // into CONFIG before it is accepted, while one after it is reported even if it stands
        // outside the body, so seed rows belong before the first body or in a script of their own.
        if (inicio.hasMatch() && grava.match(texto, inicio.capturedStart()).hasMatch())
            fora << caminho;
    }
    // Same guard as for the sources: a wrong folder would list no script and pass.
    EXPECT_GT(lidos, 10);
    EXPECT_TRUE(fora.isEmpty()) << "a trigger or procedure may write CONFIG behind another statement:\n"
                                << qPrintable(fora.join(QLatin1Char('\n')));
}

// The statements the program writes CONFIG with, and what only reads it.
TEST(PortaConfig, ComandosQueAlteramConfig)
{
    // tipo is the statement type as the client library numbers it, given to the function along
    // with the text.
    struct Caso {
        const char* sql;
        unsigned tipo;
        bool altera;
    };
    // The type alone does not decide. An execute block that returns rows counts as a select and
    // still writes the table, while a select with lock only reads it. Nor is the word CONFIG
    // enough: it may be part of a generator's name, of another table's name or of a quoted value.
    // Upper or lower case and line breaks must make no difference.
    const Caso casos[] = {
        { "UPDATE CONFIG SET CONTEUDO = ? WHERE SECAO_CAMPO = ? AND FILIAL = ?", isc_info_sql_stmt_update, true },
        { " update config set conteudo=? where secao_campo=? and filial=?", isc_info_sql_stmt_update, true },
        { "Update Config\nSet CONTEUDO = ?\n where SECAO_CAMPO = ?", isc_info_sql_stmt_update, true },
        { "insert into CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) values (?, ?, ?, ?)",
            isc_info_sql_stmt_insert, true },
        { "DELETE FROM CONFIG WHERE SECAO_CAMPO = ?", isc_info_sql_stmt_delete, true },
        { "update or insert into CONFIG (SECAO_CAMPO, CONTEUDO, FILIAL) values (?, ?, ?) matching (SECAO_CAMPO, "
          "FILIAL)",
            isc_info_sql_stmt_insert, true },
        { "execute block as begin update CONFIG set CONTEUDO = '' where SECAO_CAMPO = 'X'; end",
            isc_info_sql_stmt_exec_procedure, true },
        { "execute block returns (n integer) as begin update CONFIG set CONTEUDO = '1'; n = 1; suspend; end",
            isc_info_sql_stmt_select, true },
        { "Select CONTEUDO From CONFIG\nWhere SECAO_CAMPO = ?\n  AND FILIAL = ?", isc_info_sql_stmt_select, false },
        { "select CONTEUDO from CONFIG where SECAO_CAMPO = ? and FILIAL = ? with lock",
            isc_info_sql_stmt_select_for_upd, false },
        { "select gen_id(CONFIG_GENERATOR, 1) from rdb$database", isc_info_sql_stmt_select, false },
        { "update VEN_BASIC set OBS = 'CONFIGURADO' where CHAVE_TABELA = ?", isc_info_sql_stmt_update, false },
        { "update CONFIG_IMPRESSORAS set PORTA = ?", isc_info_sql_stmt_update, false },
    };
    for (const Caso& c : casos)
        EXPECT_EQ(firebird::Comando_Altera_Config(QString::fromLatin1(c.sql), c.tipo), c.altera) << c.sql;
}

// A change of a key no unit keeps spares what the units keep; any other change, or a shape not recognised, drops it.
TEST(PortaConfig, AlteracaoSoDeChaveViva)
{
    // Used in the refused cases below as well, so that those fail on the shape of the statement
    // and not on the key.
    const QString viva = QStringLiteral("NOTA_FISCAL-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NFC-E");
    struct Caso {
        const char* sql;
        QVariantList valores;
        bool so;
    };
    // The key may stand in the SQL or come as a parameter, found by its position: in "CONTEUDO = ?
    // WHERE SECAO_CAMPO = ?" it is the second value. Its case does not matter, as
    // "pedido-numeromesas" shows. Refused are an ordinary key, a second key joined by OR, a change
    // of FILIAL, a prefix search, a DELETE, and a list of values that does not fit the
    // placeholders, where a quoted '?' is no placeholder.
    const Caso casos[] = {
        { "UPDATE CONFIG SET CONTEUDO = ? WHERE SECAO_CAMPO = 'NOTA_FISCAL-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NFC-E' AND "
          "FILIAL = ?",
            { QStringLiteral("12"), 1 }, true },
        { "UPDATE CONFIG SET CONTEUDO = '' WHERE SECAO_CAMPO = ? AND FILIAL = ? AND CONTEUDO <> ''",
            { QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_NUMERO_NFCE_INICIAL"), 1 }, true },
        { "update config set conteudo = ? where upper(secao_campo) = ? and filial = 1",
            { QStringLiteral("3"), QStringLiteral("pedido-numeromesas") }, true },
        { "UPDATE CONFIG SET CONTEUDO = CONTEUDO WHERE SECAO_CAMPO = ? AND FILIAL = ?",
            { QStringLiteral("NF_NR_FORCA_SEQUENCIA"), 1 }, true },
        { "UPDATE CONFIG SET CONTEUDO = ? WHERE SECAO_CAMPO = ? AND FILIAL = ?",
            { QStringLiteral("S"), QStringLiteral("PEDIDO-BX_ESTOQUE_PEDIDO"), 1 }, false },
        { "UPDATE CONFIG SET CONTEUDO = ? WHERE SECAO_CAMPO = ? OR SECAO_CAMPO = ?",
            { QStringLiteral("1"), viva, QStringLiteral("EMPRESA-UF") }, false },
        { "UPDATE CONFIG SET CONTEUDO = ?, FILIAL = 2 WHERE SECAO_CAMPO = ?", { QStringLiteral("1"), viva }, false },
        { "UPDATE CONFIG SET CONTEUDO = ? WHERE SECAO_CAMPO STARTING WITH 'NOTA_FISCAL'", { QStringLiteral("1") },
            false },
        { "DELETE FROM CONFIG WHERE SECAO_CAMPO = ?", { viva }, false },
        { "UPDATE CONFIG SET CONTEUDO = '?' WHERE SECAO_CAMPO = ?", { viva, QStringLiteral("EMPRESA-UF") }, false },
        { "UPDATE CONFIG SET CONTEUDO = ? WHERE SECAO_CAMPO = ? AND FILIAL = ?", { QStringLiteral("1") }, false },
    };
    // False is the careful answer: a wrong false only drops settings that could have stayed, while
    // a wrong true would leave a unit working with an old value.
    for (const Caso& c : casos)
        EXPECT_EQ(firebird::Altera_So_Chave_Viva(QString::fromLatin1(c.sql), c.valores), c.so) << c.sql;
}

} // namespace
} // namespace pellurix
