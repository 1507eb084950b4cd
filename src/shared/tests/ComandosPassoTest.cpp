/*
 * Checks how Comandos_Do_Passo turns the text of a script into a list of statements. One table
 * pairs scripts with the exact list expected, the other holds scripts that must throw Erro instead
 * of giving a partial list. Only text goes in and out, so no database is opened and the tables
 * named need not exist.
 */
#include "shared/atualizacao/ComandosPasso.h"

#include "shared/core/Erros.h"

#include <gtest/gtest.h>

namespace pellurix {
namespace {

// esperados keeps script order, with terminators and comments already removed; nome only labels a
// failure.
struct CasoComandos {
    const char* nome;
    const char* texto;
    QStringList esperados;
};

TEST(ComandosPasso, SeparaComoOIsql)
{
    // In the SET TERM case the terminator becomes ^, so the semicolons inside the EXECUTE BLOCK
    // stay in one statement, and neither SET TERM line appears in the result.
    const CasoComandos casos[] = {
        { "dois comandos e linhas em branco", "ALTER TABLE A ADD B INTEGER;\n\nCREATE INDEX IX ON A (B);\n",
            { "ALTER TABLE A ADD B INTEGER", "CREATE INDEX IX ON A (B)" } },
        { "comentarios fora", "-- o que faz; e por que\nUPDATE A SET B = 1; /* ; */ DELETE FROM A;",
            { "UPDATE A SET B = 1", "DELETE FROM A" } },
        { "terminador e comentario dentro de texto", "INSERT INTO CONFIG VALUES ('a;b -- c /* d */', 'it''s; ok');",
            { "INSERT INTO CONFIG VALUES ('a;b -- c /* d */', 'it''s; ok')" } },
        { "nome entre aspas duplas", "UPDATE \"A;B\" SET C = 1;", { "UPDATE \"A;B\" SET C = 1" } },
        { "corpo PSQL entre SET TERM",
            "SET TERM ^ ;\nEXECUTE BLOCK AS DECLARE X INTEGER; BEGIN X = 1; UPDATE A SET B = :X; END^\n"
            "SET TERM ; ^\nCOMMENT ON TABLE A IS 'x';",
            { "EXECUTE BLOCK AS DECLARE X INTEGER; BEGIN X = 1; UPDATE A SET B = :X; END",
                "COMMENT ON TABLE A IS 'x'" } },
        { "so comentarios", "-- nada\n/* nada */\n", {} },
    };
    for (const CasoComandos& c : casos)
        EXPECT_EQ(Comandos_Do_Passo(QString::fromUtf8(c.texto)), c.esperados) << c.nome;
}

TEST(ComandosPasso, RecusaOQueNaoCabeEmUmaTransacaoOuEstaIncompleto)
{
    // One refused command rejects the whole script, even after a good UPDATE. The lower-case and
    // double-spaced entries show that matching ignores letter case and the spacing between words.
    const char* recusados[] = {
        "UPDATE A SET B = 1;\nCOMMIT;", "ROLLBACK;", "commit work;", "SET TRANSACTION READ COMMITTED;",
        "SET NAMES UTF8;", "SET SQL DIALECT 3;", "SET AUTODDL OFF;", "CONNECT 'x.fdb';", "CREATE DATABASE 'x.fdb';",
        "drop  database;",
        "UPDATE A SET B = 1", // no terminator: a file cut short
        "UPDATE A SET B = 'sem fim;", "UPDATE A SET B = 1; /* sem fim",
        "SET TERM ^ ;\nEXECUTE BLOCK AS BEGIN END;", // the body never reached its terminator
    };
    for (const char* texto : recusados)
        EXPECT_THROW(Comandos_Do_Passo(QString::fromUtf8(texto)), Erro) << texto;
    // Names that only begin like a refused word are statements like any other.
    EXPECT_EQ(Comandos_Do_Passo(QStringLiteral("UPDATE COMMITS SET A = 1; SET GENERATOR G TO 5;")),
        QStringList({ QStringLiteral("UPDATE COMMITS SET A = 1"), QStringLiteral("SET GENERATOR G TO 5") }));
}

} // namespace
} // namespace pellurix
