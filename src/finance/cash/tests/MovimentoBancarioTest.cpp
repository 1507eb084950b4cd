/*
 * Checks bank movements through their whole life: saving, editing, deleting, compensating and
 * reprocessing, with the running balance kept in every MOV_BANC row as the main concern.
 * Grava_Movimento_Bancario answers either the row's key or the name of the field that was refused,
 * and the tests use that key to read the row again before editing it. The balances are then
 * checked over a whole account, because one change affects the rows after it. Questions and
 * notices are answered from a queue filled before each call.
 */
#include "finance/cash/tests/BancoTeste.h"
#include "shared/financeiro/SaldoBancario.h"
#include "testsupport/OutraEstacao.h"

namespace pellurix {
namespace {

// Adds nothing to the base; it exists to give these tests a suite name of their own. The helpers
// they call, such as movimento and saldosErrados, are inherited.
class MovimentoBancarioTest : public teste::BancoBase { };

TEST_F(MovimentoBancarioTest, SaldosSeguemALinhaDoTempoEmInclusaoAlteracaoEExclusao)
{
    // Saves and hands back the key. A refusal is recorded with the name of the field at fault and
    // yields 0, so the test goes on instead of dereferencing an empty key.
    const auto chave = [&](const MovimentoBancario& m) {
        const ResultadoMovimento r = Grava_Movimento_Bancario(m);
        EXPECT_TRUE(r.chave.has_value()) << r.campo.toStdString();
        return r.chave.value_or(0);
    };
    // The account's first row starts from a balance of zero, so a debit of 100,00 leaves -100.
    const qint64 primeiro = chave(movimento("100", "D", "100,00", dia(10)));
    EXPECT_EQ(valor(QStringLiteral("SELECT SALDO FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"), { primeiro }),
        QStringLiteral("-100"));
    const qint64 credito = chave(movimento("100", "C", "1.000,00", dia(12)));
    chave(movimento("100", "D", "30,50", dia(15)));
    chave(movimento("200", "C", "7,00", dia(1))); // another account stays apart
    // Back-dated: every later balance moves.
    chave(movimento("100", "C", "5,25", dia(5)));
    EXPECT_EQ(saldosErrados("100"), QStringLiteral("0"));
    // The total is -100,00 + 1.000,00 - 30,50 + 5,25 = 874,75. The 7,00 of account 200 must not
    // appear in it.
    EXPECT_EQ(Saldo_Conta_Bancaria(QStringLiteral("100")).toString(2), QStringLiteral("874.75"));
    // An older row edited, and moved to another account.
    std::optional<MovimentoBancario> m = Le_Movimento_Bancario(credito);
    ASSERT_TRUE(m);
    // The credit goes from day 12 to day 20 and so jumps over the debit of day 15. Both the new
    // value and the new position in time have to be reflected in the balances.
    m->valor = QStringLiteral("900,00");
    m->dataLancamento = QStringLiteral("20/03/2024");
    chave(*m);
    EXPECT_EQ(saldosErrados("100"), QStringLiteral("0"));
    m = Le_Movimento_Bancario(credito);
    // Changing the account touches two timelines: the rows left behind in 100 lose the credit, and
    // 200 gains it, giving 7,00 + 900,00 = 907,00. That is why both accounts are checked.
    m->conta = QStringLiteral("200");
    chave(*m);
    EXPECT_EQ(saldosErrados("100"), QStringLiteral("0"));
    EXPECT_EQ(saldosErrados("200"), QStringLiteral("0"));
    EXPECT_EQ(Saldo_Conta_Bancaria(QStringLiteral("200")).toString(2), QStringLiteral("907.00"));
    // Deleted: the rows after it follow.
    mensagens().responder(RespSim);
    // This debit of day 10 was the first one saved but is no longer the earliest row, since 5,25
    // was back-dated to day 5. Without it the account holds 5,25 - 30,50 = -25,25.
    EXPECT_TRUE(Exclui_Movimento_Bancario(primeiro));
    EXPECT_EQ(saldosErrados("100"), QStringLiteral("0"));
    EXPECT_EQ(Saldo_Conta_Bancaria(QStringLiteral("100")).toString(2), QStringLiteral("-25.25"));
    // Balances spoilt by another program are put right by the reprocessing.
    executarSql({ "UPDATE MOV_BANC SET SALDO = 0" });
    // The call with true gets a Yes ready for its question; the one with false further down is
    // given no reply.
    mensagens().responder(RespSim);
    EXPECT_TRUE(Reprocessa_Movimento_Bancario(QStringLiteral("100"), true));
    EXPECT_EQ(saldosErrados("100"), QStringLiteral("0"));
    EXPECT_FALSE(Reprocessa_Movimento_Bancario(QStringLiteral("999"), false)) << "an account without movements";
}

// A movement a settlement, a payment, a deposit or a purchase wrote is what its document received or paid: the bank
// screen edits its texts, but its value, account, date or kind, and its deletion, are refused naming the document (the
// receivable stood settled for 10,00 while its bank credit said 20,00).
TEST_F(MovimentoBancarioTest, MovimentoDeUmDocumentoSoMudaComEle)
{
    // The two links run in opposite directions: a receivable stores the movement's key, while a
    // purchase number is stored in the movement itself. The %1 in each statement takes the key of
    // the movement just saved.
    const struct {
        const char* origem;
        const char* vinculo;
        const char* nome;
    } casos[] = {
        { "baixa", "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, SITUACAO, VALOR, VALOR_RECEBIDO, NUMERO_LCTO_BANC) "
                   "VALUES ('PED01-3/01', 1, 'Q', 10, 10, %1)",
            "da baixa do documento a receber PED01-3/01" },
        { "compra", "UPDATE MOV_BANC SET NUMERO_COMPRA = 77 WHERE CHAVE_MOV_BANC = %1", "da compra 77" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.origem);
        const qint64 chave = *Grava_Movimento_Bancario(movimento("100", "C", "10,00", dia(7))).chave;
        executarSql({ QString::fromLatin1(c.vinculo).arg(chave).toLatin1().constData() });
        std::optional<MovimentoBancario> m = Le_Movimento_Bancario(chave);
        ASSERT_TRUE(m);
        m->valor = QStringLiteral("20,00");
        mensagens().responder(RespOK);
        EXPECT_FALSE(Grava_Movimento_Bancario(*m).chave);
        EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(c.nome) + QStringLiteral(" e só muda com ele")))
            << ultimaMensagem().toStdString();
        mensagens().responder(RespOK);
        EXPECT_FALSE(Exclui_Movimento_Bancario(chave));
        // Read after both refusals, so it covers the edit and the deletion at once: the row still
        // exists and still holds 10.
        EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"), { chave }),
            QStringLiteral("10"));
        // Its texts are the bank screen's.
        m = Le_Movimento_Bancario(chave);
        // The movement is read again first because m still carried the refused 20,00; saving that
        // copy would be refused for its value and would say nothing about the text.
        m->historico = QStringLiteral("CREDITO CONFERIDO NO EXTRATO");
        EXPECT_TRUE(Grava_Movimento_Bancario(*m).chave);
        EXPECT_EQ(valor(QStringLiteral("SELECT HISTORICO FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"), { chave }),
            QStringLiteral("CREDITO CONFERIDO NO EXTRATO"));
    }
    EXPECT_EQ(saldosErrados("100"), QStringLiteral("0"));
}

TEST_F(MovimentoBancarioTest, FalhaNoReprocessamentoEhDitaERespondeFalso)
{
    ASSERT_TRUE(Grava_Movimento_Bancario(movimento("100", "C", "10,00", dia(1))).chave);
    // The order matters: once the trigger exists it refuses every update of MOV_BANC, this one
    // included. The zeroed balance is wrong for a credit of 10,00, so the reprocessing has a row
    // to correct and runs into the trigger.
    executarSql({ "UPDATE MOV_BANC SET SALDO = 0", "CREATE EXCEPTION E_TESTE 'saldo recusado'",
        "CREATE TRIGGER T_TESTE FOR MOV_BANC BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE; END" });
    mensagens().responder(RespOK);
    EXPECT_FALSE(Reprocessa_Movimento_Bancario(QStringLiteral("100"), false));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("saldo recusado")));
    EXPECT_EQ(valor(QStringLiteral("SELECT SALDO FROM MOV_BANC")), QStringLiteral("0")) << "rolled back";
}

// Each case starts from a movement that would be accepted and spoils one field, so the title and
// the field answered can be blamed on that field alone.
TEST_F(MovimentoBancarioTest, VerificacoesDaGravacaoNaOrdemDaTela)
{
    struct Caso {
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*mexer)(MovimentoBancario&);
        const char* titulo;
        const char* campo;
    };
    // The day 31/02/2024 is well formed but does not exist, and a history of one blank counts as
    // empty. Two cases share the title "ERRO TIPO LANÇAMENTO" and differ only in the field,
    // DEBCRED or TIPO, which is why the loop compares both.
    const Caso casos[] = {
        { [](MovimentoBancario& m) { m.conta.clear(); }, "ERRO NR. CONTA", "CONTA" },
        { [](MovimentoBancario& m) { m.conta = QStringLiteral("X' OR 1=1"); }, "ERRO NR. CONTA", "CONTA" },
        { [](MovimentoBancario& m) { m.contaPlano = QStringLiteral("777"); }, "ERRO PLANO DE CONTA", "PLANO" },
        { [](MovimentoBancario& m) { m.documento.clear(); }, "ERRO NR. DOCUMENTO", "DOCUMENTO" },
        { [](MovimentoBancario& m) { m.debitoCredito.clear(); }, "ERRO TIPO LANÇAMENTO", "DEBCRED" },
        { [](MovimentoBancario& m) { m.historico = QStringLiteral(" "); }, "ERRO HISTORICO", "HISTORICO" },
        { [](MovimentoBancario& m) { m.valor.clear(); }, "ERRO VALOR DOC.", "VALOR" },
        { [](MovimentoBancario& m) { m.dataLancamento = QStringLiteral("31/02/2024"); }, "ERRO DATA LANÇAMENTO",
            "DATA_LCTO" },
        { [](MovimentoBancario& m) { m.tipo = QStringLiteral("XX"); }, "ERRO TIPO LANÇAMENTO", "TIPO" },
    };
    for (const Caso& c : casos) {
        MovimentoBancario m = movimento("100", "C", "1,00", dia(1));
        c.mexer(m);
        // Clearing the log makes the last box belong to this case and not to the one before.
        mensagens().limpar();
        mensagens().responder(RespOK);
        const ResultadoMovimento r = Grava_Movimento_Bancario(m);
        EXPECT_FALSE(r.chave) << c.titulo;
        EXPECT_EQ(r.campo, QString::fromLatin1(c.campo));
        // Fatal on purpose: last() on an empty list is not allowed.
        ASSERT_FALSE(mensagens().registros().isEmpty());
        EXPECT_EQ(mensagens().registros().last().titulo, QString::fromUtf8(c.titulo));
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC")), QStringLiteral("0"));
    // A value of zero is a value; only the empty text of the table above is refused.
    EXPECT_TRUE(Grava_Movimento_Bancario(movimento("100", "C", "0,00", dia(1))).chave) << "0,00 may be saved";
}

TEST_F(MovimentoBancarioTest, BaixaDuasVezesEOZeroNaoEhNegativo)
{
    // The second attempt is answered with a plain OK, since it meets a notice instead of the
    // question.
    const qint64 chave = *Grava_Movimento_Bancario(movimento("100", "C", "10,00", dia(7))).chave;
    mensagens().responder(RespSim);
    EXPECT_TRUE(Baixa_Movimento_Bancario(chave));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Baixa_Movimento_Bancario(chave));
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("O lançamento já foi baixado."));
    // A default Decimal is zero and gets the label without a sign; -1 and 1 cover either side of
    // it.
    EXPECT_EQ(Rotulo_Saldo_Conta(Decimal()), QStringLiteral("Saldo"));
    EXPECT_EQ(Rotulo_Saldo_Conta(Decimal(-1)), QStringLiteral("Saldo negativo"));
    EXPECT_EQ(Rotulo_Saldo_Conta(Decimal(1)), QStringLiteral("Saldo positivo"));
}

// Another workstation compensates the movement while this one's question is on screen: the compensation is told done
// already and audited once, and the deletion leaves the compensated movement where it is.
TEST_F(MovimentoBancarioTest, CompensadoEmOutraEstacaoDuranteAPergunta)
{
    const struct {
        const char* pergunta;
        std::function<bool(qint64)> acao;
        const char* aviso;
    } casos[] = {
        { "Deseja baixar o lançamento?", Baixa_Movimento_Bancario, "O lançamento já foi baixado." },
        { "Deseja realmente excluir o lançamento atual", Exclui_Movimento_Bancario,
            "Movimento bancário \"Baixado\" não pode ser alterado." },
    };
    // With auditing off, the count of zero at the end of the loop would prove nothing.
    configurar("Geral-Registrar_Auditoria", "S");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pergunta);
        const qint64 chave = *Grava_Movimento_Bancario(movimento("100", "C", "10,00", dia(7))).chave;
        // The replacement box handler runs the callback when this question comes up, so the row
        // changes after the first checks and before the Yes is acted on. An action that trusted
        // its earlier reading would go through.
        trocarMensagens(std::make_unique<teste::MensagensComOutraEstacao>(QString::fromUtf8(c.pergunta),
            [&] { executarSql({ QStringLiteral("UPDATE MOV_BANC SET SITUACAO = 'OK' WHERE CHAVE_MOV_BANC = %1")
                                    .arg(chave)
                                    .toStdString()
                                    .c_str() }); }));
        mensagens().responder({ RespSim, RespOK });
        EXPECT_FALSE(c.acao(chave));
        EXPECT_EQ(ultimaMensagem(), QString::fromUtf8(c.aviso));
        EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"), { chave }),
            QStringLiteral("OK"));
        // The other workstation is played by a plain UPDATE that writes no audit line of its own,
        // so zero means that the refused action logged nothing either.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUDITOR WHERE HISTORICO STARTING WITH 'BAIXOU O CHEQUE'")),
            QStringLiteral("0"));
    }
}

} // namespace
} // namespace pellurix
