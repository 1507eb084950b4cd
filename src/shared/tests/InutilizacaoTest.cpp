/*
 * Runs Registra_Inutilizacao_NF against the test database and reads back what it left in three
 * tables: the record of a voided number in VEN_BASIC and VEN_NF, and the receivables in DUP_REC.
 * The seeded document holds number 11, so a range such as 10 to 12 meets both free numbers and one
 * already taken. Tests change the seeded rows first, then make the call, then check through the
 * fixture's query helpers. Between them they cover ranges, single numbers, repeats, refusals by
 * exception and a number that fails halfway.
 */
#include "shared/vendas/Inutilizacao.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/financeiro/Duplicatas.h"
#include "testsupport/AmbienteTeste.h"

#include <QSqlQuery>

namespace pellurix {
namespace {

// NF-e 11 of branch 1, series 1 (key 200) with two receivables; another sale's receivable (key 201).
class Inutilizacao : public BancoTeste {
protected:
    // Branch 2 is added for the test that voids in another branch. ORDEM 3 is left out of the
    // receivables because the status test inserts its own row with it.
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the inserts would run on a database that was not prepared.
        if (HasFatalFailure())
            return;
        executarSql({
            "INSERT INTO FILIAIS (CODIGO, NOME) VALUES (2, 'FILIAL 2')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, SERIE_NF, NR_NF) "
            "VALUES (200, 'NF', 'NF01-11', 1, 1, 11)",
            "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF) VALUES (200, '')",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA) VALUES ('11/1', 1, 200)",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA) VALUES ('11/2', 2, 200)",
            "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA) VALUES ('99/1', 4, 201)",
        });
    }

    // The voided-number rows of a number: "NR_PED_ORC_OS FILIAL SERIE_NF VINCULO_DOC VINCULO_TIPO_DOC
    // ORIGEM_DOC STATUS_NF", one line per record.
    QStringList registros(int numero)
    {
        QStringList linhas;
        // The left join keeps a VEN_BASIC row that has no VEN_NF row, so a half-written record
        // still shows up as a line. The prefix filter leaves out ordinary documents such as
        // NF01-11, which hold the number without being voiding records.
        QSqlQuery q = Executa_Select(
            QStringLiteral(
                "select B.NR_PED_ORC_OS, B.FILIAL, B.SERIE_NF, B.VINCULO_DOC, B.VINCULO_TIPO_DOC, B.ORIGEM_DOC, "
                "N.STATUS_NF from VEN_BASIC B left join VEN_NF N on N.CHAVE_TABELA = B.CHAVE_TABELA where "
                "B.NR_NF = ? and B.NR_PED_ORC_OS starting with 'INUTILIZAR' order by B.CHAVE_TABELA"),
            { numero });
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < 7; ++i)
                campos << textoDoCampo(q, i);
            linhas << campos.join(QLatin1Char(' '));
        }
        return linhas;
    }
    QString statusDe(int chave)
    {
        return Consulta_Valor_SQL(QStringLiteral("select STATUS_NF from VEN_NF where CHAVE_TABELA = ?"), { chave })
            .toString();
    }
    int duplicatas(int chaveVenda)
    {
        return Consulta_Valor_SQL(
            QStringLiteral("select count(*) from DUP_REC where CHAVE_TABELA_VENDA = ?"), { chaveVenda })
            .toInt();
    }
    int linhasDe(const char* tabela)
    {
        // A table name cannot be a bound parameter, so it is joined into the text; pass only
        // literals from the tests.
        return Consulta_Valor_SQL(QStringLiteral("select count(*) from ") + QLatin1String(tabela)).toInt();
    }
};

// Numbers 10 and 12 are free and get a record each, while 11 belongs to document 200, which takes
// status 102 and loses its two receivables instead of gaining a record beside it.
TEST_F(Inutilizacao, FaixaRegistraOsLivresEInutilizaODocumentoExistente)
{
    EXPECT_TRUE(Registra_Inutilizacao_NF(
        QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("NF"), QStringLiteral("INF"), 1, 1));
    // The branch is padded to two digits in the record's number and origin (INUTILIZAR01-10) but
    // is absent from the link (INUTILIZAR-10). INF is the link type handed to the call, and 102 is
    // the status in VEN_NF.
    EXPECT_EQ(
        registros(10), QStringList { QStringLiteral("INUTILIZAR01-10 1 1 INUTILIZAR-10 INF INUTILIZAR01-10 102") });
    EXPECT_EQ(
        registros(12), QStringList { QStringLiteral("INUTILIZAR01-12 1 1 INUTILIZAR-12 INF INUTILIZAR01-12 102") });
    EXPECT_TRUE(registros(11).isEmpty()) << "the NF-e that holds 11 stands for it";
    EXPECT_EQ(statusDe(200), QStringLiteral("102"));
    EXPECT_EQ(duplicatas(200), 0);
    EXPECT_EQ(duplicatas(201), 1) << "another sale's receivables stay";

    // The columns of a record as the consultation and the reports read them.
    QSqlQuery q = Executa_Select(QStringLiteral(
        "select B.TIPO_DOC, B.VENDA, B.RECEBIDO, B.CANCELADO, B.STATUS, B.DF, B.CODIGO_CLIENTE, B.CODIGO_VENDEDOR, "
        "B.FILIAL_ESTOQUE, B.VR_TOTAL_LIQUIDO, B.DATA_QUITACAO, N.NOME_CLI, N.NATUREZA_OP, N.CODIGO_PAIS, N.NFE, "
        "N.NAT_OPERACAO, N.TRANSPORT_CODIGO from VEN_BASIC B join VEN_NF N on N.CHAVE_TABELA = B.CHAVE_TABELA where "
        "B.NR_PED_ORC_OS = 'INUTILIZAR01-10'"));
    ASSERT_TRUE(q.next());
    QStringList campos;
    // Fields 0 to 9 come from VEN_BASIC and 11 to 16 from VEN_NF. Field 10 is the settlement date,
    // which changes with the day of the run, so it is only checked for being filled.
    for (int i = 0; i < 17; ++i)
        campos << textoDoCampo(q, i);
    EXPECT_EQ(campos.mid(0, 10).join(QLatin1Char(' ')), QStringLiteral("NF S N N Q S 1 1 1 0"));
    EXPECT_FALSE(campos[10].isEmpty()) << "settled the day it was voided";
    EXPECT_EQ(campos.mid(11).join(QLatin1Char(' ')), QStringLiteral("CONSUMIDOR 5,102 1058 S 1 1"));

    // The tax authority answers "already voided" to a repeated request: nothing is recorded twice.
    const int antes = linhasDe("VEN_BASIC");
    // On this second call 10 and 12 are held by the records of the first, and 11 still by document
    // 200, so the row count must not move.
    EXPECT_TRUE(Registra_Inutilizacao_NF(
        QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("NF"), QStringLiteral("INF"), 1, 1));
    EXPECT_EQ(linhasDe("VEN_BASIC"), antes);
    EXPECT_EQ(registros(10).size(), 1);
}

// A status already present survives a range, so 100 is not replaced by 102, yet the receivables
// still go. With equal first and last numbers even an empty status is left alone.
TEST_F(Inutilizacao, DocumentoComStatusGuardaOStatusENumeroUnicoSoPerdeDuplicatas)
{
    executarSql({ "UPDATE VEN_NF SET STATUS_NF = '100' WHERE CHAVE_TABELA = 200" });
    EXPECT_TRUE(Registra_Inutilizacao_NF(
        QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("NF"), QStringLiteral("INF"), 1, 1));
    EXPECT_EQ(statusDe(200), QStringLiteral("100"));
    EXPECT_EQ(duplicatas(200), 0);

    // One number: the voiding screen gives the document its status itself.
    executarSql({
        "UPDATE VEN_NF SET STATUS_NF = '' WHERE CHAVE_TABELA = 200",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA) VALUES ('11/3', 3, 200)",
    });
    EXPECT_TRUE(Registra_Inutilizacao_NF(
        QStringLiteral("11"), QStringLiteral("11"), QStringLiteral("NF"), QStringLiteral("INF"), 1, 1));
    // Qt treats a null and an empty string as equal, so this matches the '' set above.
    EXPECT_EQ(statusDe(200), QString());
    EXPECT_EQ(duplicatas(200), 0);
    EXPECT_TRUE(registros(11).isEmpty());
}

// A receivable of the voided document settled by a bank credit: its money is in the ledger, so the voiding's record
// is refused naming it (in a range, in one number, in the caller's unit of work) and the receivables stay.
TEST_F(Inutilizacao, DuplicataBaixadaComCreditoBancarioRecusaORegistro)
{
    // Only one of the two receivables is settled, which is enough to refuse the whole record and
    // keep both.
    executarSql({ "UPDATE DUP_REC SET SITUACAO = 'Q', VALOR_RECEBIDO = 10, NUMERO_LCTO_BANC = 77 WHERE ORDEM = 1" });
    const struct {
        const char* nome;
        const char* primeiro;
        const char* ultimo;
        bool naUnidade;
    } casos[] = {
        { "faixa", "10", "12", false },
        { "número único", "11", "11", false },
        { "na unidade de quem chama", "11", "12", true },
    };
    // The cases share one database with no reset between them. That works because each refused
    // call must leave everything as it found it; a change left by one case would also fail the
    // next.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto registra = [&] {
            const QString primeiro = QLatin1String(c.primeiro);
            const QString ultimo = QLatin1String(c.ultimo);
            if (!c.naUnidade) {
                Registra_Inutilizacao_NF(primeiro, ultimo, QStringLiteral("NF"), QStringLiteral("INF"), 1, 1);
                return;
            }
            // The exception skips the commit, and the unit is destroyed on leaving the lambda, so
            // the checks below run after it has ended.
            UnidadeDeTrabalho unidade;
            Registra_Inutilizacao_NF(primeiro, ultimo, QStringLiteral("NF"), QStringLiteral("INF"), 1, 1, unidade);
            unidade.commit();
        };
        EXPECT_THROW(registra(), DuplicataBaixadaNaoSai);
        EXPECT_EQ(duplicatas(200), 2);
        EXPECT_EQ(statusDe(200), QString());
        EXPECT_TRUE(registros(12).isEmpty());
    }
}

// A first number above the last is an empty range and counts as success. The pair 10 and 9 also
// needs a numeric comparison, since as text "10" sorts before "9".
TEST_F(Inutilizacao, FaixaInvertidaNadaFaz)
{
    const int antes = linhasDe("VEN_BASIC");
    EXPECT_TRUE(Registra_Inutilizacao_NF(
        QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("NF"), QStringLiteral("INF"), 1, 1));
    EXPECT_EQ(linhasDe("VEN_BASIC"), antes);
    EXPECT_EQ(duplicatas(200), 2);
}

TEST_F(Inutilizacao, FilialEmissoraESerieNoRegistro)
{
    // NFC-e 11 of branch 1 series 1 is not the number voided for branch 2 series 3.
    executarSql({ "UPDATE VEN_BASIC SET TIPO_DOC = 'NFC' WHERE CHAVE_TABELA = 200" });
    // The document now has the same type and number as the request, so only branch and series tell
    // them apart; its receivables must stay.
    EXPECT_TRUE(Registra_Inutilizacao_NF(
        QStringLiteral("11"), QStringLiteral("11"), QStringLiteral("NFC"), QStringLiteral("INC"), 2, 3));
    EXPECT_EQ(
        registros(11), QStringList { QStringLiteral("INUTILIZAR02-11 2 3 INUTILIZAR-11 INC INUTILIZAR02-11 102") });
    EXPECT_EQ(duplicatas(200), 2);
    // Only the branch is padded, to two digits; the number 7 stays as it is.
    EXPECT_EQ(numeroRegistroInutilizacao(14, 7), QStringLiteral("INUTILIZAR14-7"));
}

TEST_F(Inutilizacao, NumeroQueFalhaNaoDeixaMetadeEOsOutrosFicamInteiros)
{
    // The seeded rows go first so that 11 is free and VEN_NF starts empty. The trigger finds the
    // number through the VEN_BASIC row with the same key, so it fires only if that row is inserted
    // before the VEN_NF one; 10 and 12 pass.
    executarSql({
        "DELETE FROM DUP_REC",
        "DELETE FROM VEN_NF",
        "DELETE FROM VEN_BASIC WHERE CHAVE_TABELA = 200",
        "CREATE EXCEPTION E_TESTE_INUTILIZACAO 'falha simulada'",
        "CREATE TRIGGER T_TESTE_INUTILIZACAO FOR VEN_NF BEFORE INSERT AS BEGIN IF (EXISTS(SELECT 1 FROM VEN_BASIC "
        "WHERE CHAVE_TABELA = NEW.CHAVE_TABELA AND NR_NF = 11)) THEN EXCEPTION E_TESTE_INUTILIZACAO; END",
    });
    // The reply must be set before the call, which shows its error message while running.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Registra_Inutilizacao_NF(
        QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("NF"), QStringLiteral("INF"), 1, 1));
    EXPECT_EQ(registros(10).size(), 1);
    EXPECT_EQ(registros(12).size(), 1);
    EXPECT_TRUE(registros(11).isEmpty());
    // Counts any document with number 11, whatever its prefix, so an orphan row cannot hide behind
    // the filter in registros.
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select count(*) from VEN_BASIC where NR_NF = 11")).toInt(), 0)
        << "no VEN_BASIC row without its VEN_NF row";
    EXPECT_EQ(linhasDe("VEN_NF"), 2);
    // Fatal on purpose: the lines below index the first message. One failed number gives one
    // message.
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("Inutilização de NF-e"));
    EXPECT_TRUE(mensagens().registros()[0].texto.contains(QStringLiteral("obteve sucesso, porém erros impediram")));
    EXPECT_TRUE(mensagens().registros()[0].texto.contains(QStringLiteral("falha simulada")));
}

} // namespace
} // namespace pellurix
