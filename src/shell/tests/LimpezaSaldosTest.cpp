/*
 * Checks that purging old rows does not change the totals built from them: bank balances, the cash
 * of a register day still open, and product stock. Each test seeds rows with known sums, purges up
 * to a date through the list of files or the complete purge, and compares both the stored total
 * and the rows left behind. The bank tests also recompute the balances from the remaining rows,
 * which works only if the purge left rows carrying the deleted sums. The shared fixture queues the
 * message answers itself, so a test only gives the date and, for the list, the rows to tick.
 */
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/financeiro/CreditoBancario.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shell/limpeza/LimpezaArquivos.h"
#include "shell/limpeza/LimpezaCompleta.h"
#include "testsupport/AmbienteTeste.h"

#include <QSqlQuery>
#include <QSqlRecord>

// What the purges leave of what they delete: a bank account's sum, a register day still open.
namespace pellurix {
namespace {

// The seeding inserts spell this number out as a literal, so the two have to change together.
const QString kConta = QStringLiteral("77");

class LimpezaSaldos : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Registrar_Auditoria"), QStringLiteral("S"), QStringLiteral("N")));
        // A second branch lets the bank tests tell one sum per branch from a single sum for the
        // account.
        executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'FILIAL DOIS', 'DOIS', 'S')" });
    }
    // Purge of old records up to the date, only settled documents, every branch: the list's rows ticked.
    bool limparAte(const QString& data, const QList<int>& linhas)
    {
        OpcoesLimpeza o;
        o.modo = 2;
        o.ate = data;
        mensagens().responder({ RespSim, RespOK });
        // The numbers are rows of the purge list: the tests below tick 1 for stock adjustments, 3
        // for cash and 6 for bank movements.
        return LimpezaArquivos(o).Apagar(linhas);
    }
    bool limparTudoAte(const QString& data)
    {
        OpcoesLimpezaCompleta o;
        o.modo = 4;
        o.dataFim = data;
        mensagens().responder({ RespSim, RespOK });
        return Limpeza_Completa(o, [](const QString&) {});
    }
    // One string per row, its fields trimmed and joined by a space; no rows give an empty list.
    // Dates and values come out as 31/12/2015 and 129,5, whereas saldo() below gives 79.04 with a
    // point.
    QStringList linhas(const QString& sql, const QVariantList& valores = {})
    {
        QSqlQuery q = Executa_Select(sql, valores);
        QStringList r;
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << textoDoCampo(q, i).trimmed();
            r << campos.join(QLatin1Char(' '));
        }
        return r;
    }
};

// An account with movements from 2014 to 2017 on two branches, some still awaiting the bank ("AB"), its balances
// computed as the ledger does: 79,04.
class LimpezaSaldoBancario : public LimpezaSaldos {
protected:
    void SetUp() override
    {
        LimpezaSaldos::SetUp();
        // In date order: 500 - 120.50 + 300 - 250 - 80.46 + 100 - 420 + 50 = 79.04. The two "AB"
        // rows, +300 and -420, count in the balance like the others.
        executarSql({
            "INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('77', 77, '999', 0, 0)",
            "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, DEBITO_CREDITO, VALOR, SITUACAO) "
            "VALUES (9001, '77', 1, '2014-03-10', 'C', 500, 'OK')",
            "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, DEBITO_CREDITO, VALOR, SITUACAO) "
            "VALUES (9002, '77', 1, '2014-08-20', 'D', 120.50, 'OK')",
            "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, DEBITO_CREDITO, VALOR, SITUACAO) "
            "VALUES (9003, '77', 1, '2015-02-05', 'C', 300, 'AB')",
            "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, DEBITO_CREDITO, VALOR, SITUACAO) "
            "VALUES (9004, '77', 1, '2015-06-15', 'D', 250, 'OK')",
            "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, DEBITO_CREDITO, VALOR, SITUACAO) "
            "VALUES (9005, '77', 2, '2015-12-30', 'D', 80.46, 'OK')",
            "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, DEBITO_CREDITO, VALOR, SITUACAO) "
            "VALUES (9006, '77', 1, '2016-01-13', 'C', 100, 'OK')",
            "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, DEBITO_CREDITO, VALOR, SITUACAO) "
            "VALUES (9007, '77', 1, '2016-05-02', 'D', 420, 'AB')",
            "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, DEBITO_CREDITO, VALOR, SITUACAO) "
            "VALUES (9008, '77', 1, '2017-03-03', 'C', 50, 'OK')",
        });
        // The rows go in without a balance and the account with 0, so the balances have to be
        // computed before any test reads them.
        ASSERT_TRUE(Reprocessa_Movimento_Bancario(kConta, false));
        ASSERT_EQ(saldo(), QStringLiteral("79.04"));
    }
    QString saldo() { return Saldo_Conta_Bancaria(kConta).toString(); }
    // The balance as stored, and again once every balance of the account is recomputed from its rows.
    void saldoResiste(const char* quando)
    {
        EXPECT_EQ(saldo(), QStringLiteral("79.04")) << quando;
        // The stored figure alone could be right simply because nobody touched it; recomputing
        // shows that the rows left still add up to it.
        ASSERT_TRUE(Reprocessa_Movimento_Bancario(kConta, false)) << quando;
        EXPECT_EQ(saldo(), QStringLiteral("79.04")) << quando << ", recomputed";
    }
    // "date branch D/C value situation" of the rows no user typed: those the purges carried.
    QStringList transportados()
    {
        // 9008 is the last key seeded, so a higher one marks a row the purge created.
        return linhas(QStringLiteral("SELECT DATA_LCTO, FILIAL, DEBITO_CREDITO, VALOR, SITUACAO FROM MOV_BANC WHERE "
                                     "NUMERO_CONTA = ? AND CHAVE_MOV_BANC > 9008 ORDER BY DATA_LCTO, FILIAL"),
            { kConta });
    }
};

TEST_F(LimpezaSaldoBancario, LimpezaDosBaixadosDeixaASomaDeCadaFilialEAProximaATransporta)
{
    ASSERT_TRUE(limparAte(QStringLiteral("31/12/2015"), { 6 }));
    saldoResiste("up to 2015");
    // Branch 1 loses 9001, 9002 and 9004: 500 - 120.50 - 250 = 129.50, a credit. Branch 2 loses
    // only 9005, a debit of 80.46. Each sum is dated on the last day of the purge.
    EXPECT_EQ(transportados(), (QStringList { "31/12/2015 1 C 129,5 OK", "31/12/2015 2 D 80,46 OK" }));
    // 9003 is of 2015 too but still awaits the bank, so this purge of settled rows leaves it.
    EXPECT_EQ(linhas(QStringLiteral("SELECT CHAVE_MOV_BANC FROM MOV_BANC WHERE CHAVE_MOV_BANC <= 9008 ORDER BY 1")),
        (QStringList { "9003", "9006", "9007", "9008" }));

    // The carried rows are purged like any other, their sums carried again.
    mensagens().limpar();
    ASSERT_TRUE(limparAte(QStringLiteral("31/12/2016"), { 6 }));
    saldoResiste("up to 2016");
    // Branch 1 adds 9006 to what it carried: 129.50 + 100 = 229.50. Branch 2 had nothing new, so
    // its 80.46 just moves to the new date. The old carried rows are gone, otherwise their sums
    // would count twice.
    EXPECT_EQ(transportados(), (QStringList { "31/12/2016 1 C 229,5 OK", "31/12/2016 2 D 80,46 OK" }));
}

TEST_F(LimpezaSaldoBancario, LimpezaCompletaTransportaOSaldoEUmLancamentoAntesDoPrimeiroQueFicouSomaAEle)
{
    ASSERT_TRUE(limparTudoAte(QStringLiteral("31/12/2015")));
    saldoResiste("complete purge");
    // Unlike the purge by list, the complete one takes 9003 as well, so branch 1 carries 129.50 +
    // 300 = 429.50.
    EXPECT_EQ(transportados(), (QStringList { "31/12/2015 1 C 429,5 OK", "31/12/2015 2 D 80,46 OK" }));

    CreditoBancario credito;
    credito.conta = kConta;
    credito.documento = QStringLiteral("DEP-12");
    credito.valor = Decimal::fromString(u"10.00");
    // One day before 9006, the first row left, so the only balance before it is that of the
    // carried rows.
    credito.lancamento = credito.caixa = QDate(2016, 1, 12);
    credito.contaPlano = 4;
    credito.historico = QStringLiteral("DEPOSITO");
    credito.tipo = QStringLiteral("OU");
    credito.filial = 1;
    qint64 chave = 0;
    // The posting uses the transaction handed to the callback; the new row's key comes out through
    // the captured variable.
    Com_Contas_Travadas({ kConta }, [&](TDescTransacao& t) { chave = Lanca_Credito_Bancario(credito, t); });
    // 429.50 - 80.46 + 10 = 359.04. Without the carried rows the new row would start from zero and
    // show 10.
    EXPECT_EQ(linhas(QStringLiteral("SELECT SALDO FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"), { chave }),
        QStringList { QStringLiteral("359,04") });
    // The deposit lies before the later rows, so their balances have to move with it: 79.04 + 10.
    EXPECT_EQ(saldo(), QStringLiteral("89.04"));
}

// Branch 2's day of 10/06/2015 still open, with its 12 cash rows; branch 1's day of 09/06/2015 closed, with 3.
class LimpezaCaixaAberto : public LimpezaSaldos, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        LimpezaSaldos::SetUp();
        executarSql({
            "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, OPERADOR, SITUACAO) VALUES (1, '2015-06-09', "
            "'01', 'LOJA', 0, 'F')",
            "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, OPERADOR, SITUACAO) VALUES (2, '2015-06-10', "
            "'01', 'LOJA', 0, 'A')",
        });
        UnidadeDeTrabalho unidade;
        for (int i = 1; i <= 15; ++i) {
            // Rows 1 to 3 belong to the closed day of branch 1, rows 4 to 15 to the open day of
            // branch 2.
            const bool aberto = i > 3;
            // These rows have operator 1 while the register days above have 0; the open day's rows
            // are expected to stay even so.
            Executa_SQL_Comando(QStringLiteral("INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, "
                                               "OPERADOR, NUMERO_CONTA, VALOR) VALUES (?, ?, ?, '01', 'LOJA', 1, -14, "
                                               "30.33)"),
                unidade, { 9100 + i, aberto ? QDate(2015, 6, 10) : QDate(2015, 6, 9), aberto ? 2 : 1 });
        }
        unidade.commit();
    }
};

TEST_P(LimpezaCaixaAberto, ODiaAbertoESeuMovimentoFicam)
{
    // The same seed serves both purges: true runs the complete one, false the list with the cash
    // row ticked.
    const bool completa = GetParam();
    ASSERT_TRUE(
        completa ? limparTudoAte(QStringLiteral("31/12/2015")) : limparAte(QStringLiteral("31/12/2015"), { 3 }));
    // 12 rows of 30.33 make 363.96; the three rows of the closed day are gone in both cases.
    EXPECT_EQ(linhas(QStringLiteral("SELECT FILIAL, COUNT(*), SUM(VALOR) FROM CAIXA WHERE CHAVE_CAIXA > 9100 GROUP BY "
                                    "FILIAL")),
        QStringList { QStringLiteral("2 12 363,96") });
    // The open day stays either way. The closed day's own record goes only with the complete
    // purge; the list with just row 3 ticked deletes its cash rows and leaves the record.
    EXPECT_EQ(linhas(QStringLiteral("SELECT FILIAL, SITUACAO FROM AB_CAIX WHERE DATA IN ('2015-06-09', '2015-06-10') "
                                    "ORDER BY FILIAL")),
        completa ? QStringList { QStringLiteral("2 A") } : (QStringList { "1 F", "2 A" }));
}

// Bool() yields false and true; the lambda turns them into readable suffixes for the test names.
INSTANTIATE_TEST_SUITE_P(LimpezaSaldos, LimpezaCaixaAberto, ::testing::Bool(),
    [](const auto& info) { return info.param ? std::string("Completa") : std::string("DeArquivos"); });

// The stock an adjustment of 2015 moved, purged up to 2016, stays in the ledger as its product's carried-forward row:
// the column is still the sum of the rows, the adjustment of 2020 keeps its own.
TEST_F(LimpezaSaldos, EstoqueDosDocumentosApagadosFicaNoRazao)
{
    // The ledger explains the stock column from the start: 100 opening + 5 adjusted in - 2
    // adjusted out = 103.
    executarSql({ "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, ESTOQUE_ATUAL_FILIAL1) VALUES ('LP1', "
                  "'LP1', 'PARAFUSO', 'P', 103)",
        "INSERT INTO AJUST_EST (ORDEM, NUMERO_AJUSTE, DATA_AJUSTE, CODIGO_PRODUTO, TIPO_AJUSTE, QTDE, FILIAL) VALUES "
        "(9101, 9101, '2015-01-10', 'LP1', 'E', 5, 1)",
        "INSERT INTO AJUST_EST (ORDEM, NUMERO_AJUSTE, DATA_AJUSTE, CODIGO_PRODUTO, TIPO_AJUSTE, QTDE, FILIAL) VALUES "
        "(9102, 9102, '2020-01-10', 'LP1', 'S', 2, 1)",
        "INSERT INTO MOV_ESTOQUE (TIPO_DOC, CHAVE_DOC, LINHA, TABELA, CODIGO, FILIAL, QTDE, QTDE_ESTOQUE, MOMENTO, "
        "MOTIVO) VALUES ('ABE', 0, 0, 'PRODUTOS', 'LP1', 1, 100, 100, '2014-01-01 08:00:00', 'ABERTURA')",
        "INSERT INTO MOV_ESTOQUE (TIPO_DOC, CHAVE_DOC, LINHA, TABELA, CODIGO, FILIAL, QTDE, QTDE_ESTOQUE, MOMENTO, "
        "MOTIVO) VALUES ('AJU', 9101, 9101, 'PRODUTOS', 'LP1', 1, 5, 5, '2015-01-10 10:00:00', 'AJUSTE')",
        "INSERT INTO MOV_ESTOQUE (TIPO_DOC, CHAVE_DOC, LINHA, TABELA, CODIGO, FILIAL, QTDE, QTDE_ESTOQUE, MOMENTO, "
        "MOTIVO) VALUES ('AJU', 9102, 9102, 'PRODUTOS', 'LP1', 1, -2, -2, '2020-01-10 10:00:00', 'AJUSTE')" });
    ASSERT_TRUE(limparAte(QStringLiteral("31/12/2016"), { 1 }));
    // The row of adjustment 9101 is replaced by one of type SAL with document key 0, which keeps
    // its quantity 5 and its moment; the opening row and the one of 2020 are unchanged.
    EXPECT_EQ(linhas(QStringLiteral("SELECT TIPO_DOC, CHAVE_DOC, QTDE_ESTOQUE, MOMENTO, MOTIVO FROM MOV_ESTOQUE WHERE "
                                    "CODIGO = 'LP1' ORDER BY MOMENTO")),
        QStringList({ QStringLiteral("ABE 0 100 01/01/2014 08:00:00 ABERTURA"),
            QStringLiteral("SAL 0 5 10/01/2015 10:00:00 SALDO"), QStringLiteral("AJU 9102 -2 10/01/2020 10:00:00 AJUSTE") }));
    // Column minus ledger: 103 - (100 + 5 - 2) = 0. Had the 5 gone with its document, the
    // difference would be 5.
    EXPECT_EQ(linhas(QStringLiteral("SELECT ESTOQUE_ATUAL_FILIAL1 - (SELECT SUM(QTDE_ESTOQUE) FROM MOV_ESTOQUE WHERE "
                                    "CODIGO = 'LP1') FROM PRODUTOS WHERE CODIGO = 'LP1'")),
        QStringList { QStringLiteral("0") });
}

} // namespace
} // namespace pellurix
