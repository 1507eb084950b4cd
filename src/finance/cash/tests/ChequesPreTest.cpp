/*
 * Takes post-dated and returned cheques through recording, settlement, cancellation, listing,
 * marking and deletion, and compares the resulting rows and messages with exact values. A test
 * usually stores its cheques through the fixture, queues the answers to the messages it expects,
 * calls the function under test and then reads the tables back. The answers have to be queued
 * before the call that shows the messages. Keys returned by the saving helper tie the later steps
 * to their cheques, and many steps build on the state left by the previous one.
 */
#include "finance/cash/BaixaChequesPre.h"
#include "finance/cash/ChequeDevolvido.h"
#include "finance/cash/ChequePre.h"
#include "finance/cash/ConsultaChequesPre.h"
#include "finance/cash/tests/BancoTeste.h"
#include "shared/core/Sessao.h"
#include "shared/data/Transacao.h"
#include "shared/financeiro/SaldoBancario.h"
#include "testsupport/OutraEstacao.h"

#include <functional>

namespace pellurix {
namespace {

class ChequesPreTest : public teste::BancoBase {
protected:
    void SetUp() override
    {
        BancoBase::SetUp();
        if (HasFatalFailure())
            return;
        // Client 10 is the one that chequeDoJoao puts on each cheque, and supplier 2 is the one
        // the hand-over tests name.
        executarSql({ "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME) VALUES (10, 'JOAO')",
            "INSERT INTO FORNECE (CODIGO, NOME, FANTASIA, ESTADO) VALUES (2, 'PAPELARIA', 'PAP', 'SP')" });
    }
    // Amounts may be written with a decimal comma: "25,50" becomes "25.50" before it is parsed.
    // The deposit falls 30 days after the entry of 07/03/2024, on 06/04/2024, which is within the
    // 31 days that are saved without a question.
    static ChequePre cheque(const char* numero, const char* valor)
    {
        ChequePre c = teste::chequeDoJoao(QString::fromLatin1(numero),
            Decimal::fromString(QString::fromLatin1(valor).replace(QLatin1Char(','), QLatin1Char('.'))), dia(7),
            dia(7).addDays(30));
        // The note carries the number because a deposit copies it into the history of the bank
        // credit, where the deposit test looks for it.
        c.observacao = QStringLiteral("OBS ") + c.numero;
        return c;
    }
    // Saves a cheque that is expected to pass and returns its key. The check is not fatal, so on a
    // refusal the test goes on with the key it got, and the failure shows the name of the refused
    // field.
    qint64 grava(const ChequePre& c)
    {
        const ResultadoChequePre r = Grava_Cheque_Pre(c);
        EXPECT_GT(r.chave, 0) << r.campo.toStdString();
        return r.chave;
    }
    // The deposito flag keeps its default here; the tests that hand cheques to a supplier set it
    // to false themselves.
    DestinoBaixaCheques deposito(const char* conta) const
    {
        DestinoBaixaCheques d;
        d.contaBancaria = QString::fromLatin1(conta);
        d.contaCaixa = QStringLiteral("1");
        d.data = dia(7);
        d.filial = 1;
        return d;
    }
};

// The parts are cut by position and not by the separators. In the first line, counting from 0, the
// bank is at 1 to 3 (237), the agency at 4 to 7 (1234), the number at 13 to 18 (000123) and the
// account at 23 to 30 (34567890).
TEST_F(ChequesPreTest, LinhaCMC7SeparadaPorPosicao)
{
    struct Caso {
        const char* linha;
        const char* banco;
        const char* agencia;
        const char* numero;
        const char* conta;
    };
    // A line that ends early gives what it has: "<0010" still yields bank 001 and the agency's
    // first digit, and the parts beyond its end come back empty, as they all do for an empty line.
    const Caso casos[] = {
        { "<23712345<0180001235>123456789012<", "237", "1234", "000123", "34567890" },
        { "<0010", "001", "0", "", "" },
        { "", "", "", "", "" },
    };
    for (const Caso& c : casos) {
        const LinhaCMC7 l = Separa_CMC7(QString::fromLatin1(c.linha));
        EXPECT_EQ(l.banco, QString::fromLatin1(c.banco)) << c.linha;
        EXPECT_EQ(l.agencia, QString::fromLatin1(c.agencia)) << c.linha;
        EXPECT_EQ(l.numero, QString::fromLatin1(c.numero)) << c.linha;
        EXPECT_EQ(l.conta, QString::fromLatin1(c.conta)) << c.linha;
    }
    ChequePre lido = cheque("000123", "10,00");
    // By the positions above this line holds the number 000012, while the cheque is 000123.
    // Finding it therefore depends on the stored line and not on the number cut from it.
    lido.cmc7 = QStringLiteral("<00112345<0180000123>123456789012<");
    const qint64 chave = grava(lido);
    // The spaces around the line do not prevent the match.
    EXPECT_EQ(Cheque_Do_CMC7(QStringLiteral(" <00112345<0180000123>123456789012< ")), chave) << "a stored line";
    // Quotes in the text are just characters to compare, so no cheque matches and the key is 0.
    EXPECT_EQ(Cheque_Do_CMC7(QStringLiteral("<0011' OR ''='")), 0);
}

// A refusal is recognised by the field name returned in campo. Each expected message gets its
// answer first, and the cheques that should pass go through grava, which fails the test if no key
// comes back.
TEST_F(ChequesPreTest, VerificacoesDaGravacao)
{
    const qint64 primeiro = grava(cheque("000001", "100,00"));
    // A duplicate is refused on insert and on edit.
    mensagens().responder(RespOK);
    // The amount differs from the stored cheque's, so it takes no part in deciding what a
    // duplicate is.
    EXPECT_EQ(Grava_Cheque_Pre(cheque("000001", "5,00")).campo, QStringLiteral("NUMERO"));
    const qint64 segundo = grava(cheque("000002", "5,00"));
    // The cheque read back carries its key, which makes the next save an edit of that row and not
    // a new cheque.
    ChequePre editado = *Le_Cheque_Pre(segundo);
    editado.numero = QStringLiteral("000001");
    mensagens().responder(RespOK);
    EXPECT_EQ(Grava_Cheque_Pre(editado).campo, QStringLiteral("NUMERO"));
    // Editing a cheque into itself is no duplicate.
    ChequePre mesmo = *Le_Cheque_Pre(primeiro);
    mesmo.emitente = QStringLiteral("JOAO DA SILVA");
    // The same key comes back, so the row was updated in place.
    EXPECT_EQ(grava(mesmo), primeiro);
    EXPECT_EQ(valor(QStringLiteral("SELECT EMITENTE FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?"), { primeiro }),
        QStringLiteral("JOAO DA SILVA"));

    // 31 days pass silently, 32 ask, an earlier deposit passes.
    ChequePre c = cheque("000003", "1,00");
    c.deposito = c.entrada.addDays(31);
    // The count of messages is taken before the save, so an unexpected question at 31 days would
    // show as a difference.
    const qsizetype antes = mensagens().registros().size();
    grava(c);
    EXPECT_EQ(mensagens().registros().size(), antes);
    c = cheque("000004", "1,00");
    c.deposito = c.entrada.addDays(32);
    mensagens().responder(RespNao);
    // Answering no refuses the save and names the deposit date. Nothing was stored, since the same
    // cheque is accepted right after with a yes and is not taken for a duplicate.
    EXPECT_EQ(Grava_Cheque_Pre(c).campo, QStringLiteral("DATA_DEPOSITO"));
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Confirma a data de depósito para 32 dias?"));
    mensagens().responder(RespSim);
    grava(c);
    c = cheque("000005", "1,00");
    c.deposito = c.entrada.addDays(-3);
    grava(c);

    // Both phones empty are refused even with a CPF.
    c = cheque("000006", "1,00");
    c.fone1.clear();
    c.cpfCnpj = QStringLiteral("11144477735");
    mensagens().responder(RespOK);
    EXPECT_EQ(Grava_Cheque_Pre(c).campo, QStringLiteral("FONE"));
    // Two digits in the second phone are enough to pass. The CPF, given as bare digits, is stored
    // with its punctuation.
    c.fone2 = QStringLiteral("99");
    const qint64 comCpf = grava(c);
    EXPECT_EQ(valor(QStringLiteral("SELECT CPF_CGC FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?"), { comCpf }),
        QStringLiteral("111.444.777-35"));
    // The six rows are 000001 to 000006, one each: neither the refused attempts nor the edits
    // added any.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CHEQ_PRE")), QStringLiteral("6"));

    // The register of the entry date must be open.
    configurar("Geral-Data_Caixa", "S");
    mensagens().responder(RespOK);
    EXPECT_EQ(Grava_Cheque_Pre(cheque("000007", "1,00")).campo, QStringLiteral("DATA_ENTRADA"));
}

// Checking and writing are separate here: Verifica_Cheque_Pre returns the cheque to be written, or
// nothing along with the refused field in campo, and Escreve_Cheque_Pre writes it in the
// transaction it is given without committing.
TEST_F(ChequesPreTest, ModoExternoGravaNaTransacaoDoChamador)
{
    {
        UnidadeDeTrabalho chamador;
        QString campo;
        const std::optional<ChequePre> verificado = Verifica_Cheque_Pre(cheque("000010", "20,00"), campo);
        ASSERT_TRUE(verificado) << campo.toStdString();
        struct {
            qint64 chave;
        } r { Escreve_Cheque_Pre(*verificado, chamador.transacao()) };
        EXPECT_GT(r.chave, 0);
        // The new row is not committed yet, so the query has to run in the caller's transaction to
        // see it. Being declared after chamador, this object is also destroyed before it.
        const TransacaoEmUso emUso(chamador);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?"), { r.chave }),
            QStringLiteral("1"));
        // Left without commit: the caller's rollback takes the cheque.
    }
    // The unit of work ended with the block above without a commit, so the cheque is gone.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CHEQ_PRE")), QStringLiteral("0"));
}

// The amounts are chosen to be followed by hand: a debit of 40,00 comes first, then credits of
// 100,00, 50,00 and 25,50, which leaves 135,50 in the account.
TEST_F(ChequesPreTest, DepositoDosMarcadosUmCreditoPorChequeComSaldosExatos)
{
    ASSERT_TRUE(Grava_Movimento_Bancario(movimento("100", "D", "40,00", dia(1))).chave);
    const QList<qint64> chaves { grava(cheque("000021", "100,00")), grava(cheque("000022", "50,00")),
        grava(cheque("000023", "25,50")) };
    mensagens().responder(RespOK);
    ASSERT_TRUE(Baixa_Cheques_Marcados(chaves, Decimal::fromString(u"175.50"), deposito("100")));
    // The inner SELECT sets the order in which LIST joins the credits, by key, so this also checks
    // that they were written in the order of the cheques passed in.
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(NUMERO_DOC || ':' || HISTORICO || ':' || VALOR, ' ') FROM (SELECT * "
                                   "FROM MOV_BANC WHERE TIPO_LANCAMENTO = 'DC' AND DEBITO_CREDITO = 'C' ORDER BY "
                                   "CHAVE_MOV_BANC)")),
        QStringLiteral("000021:OBS 000021:100.00 000022:OBS 000022:50.00 000023:OBS 000023:25.50"));
    EXPECT_EQ(saldosErrados("100"), QStringLiteral("0"));
    EXPECT_EQ(Saldo_Conta_Bancaria(QStringLiteral("100")).toString(2), QStringLiteral("135.50"));
    // DISTINCT reduces the three cheques to a single text only if they all share the same
    // situation and settlement date.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT LIST(DISTINCT SITUACAO || BAIXA) FROM CHEQ_PRE")), QStringLiteral("B2024-03-07"));

    // Settled cheques are not settled again: nothing written, the user told.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Baixa_Cheques_Marcados(chaves, Decimal(1), deposito("100")));
    // The four movements are the initial debit and the three credits, so the refused second
    // settlement added none.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC")), QStringLiteral("4"));

    // Cancel: only this cheque's deposit goes, not another movement of the same number.
    MovimentoBancario outro = movimento("100", "C", "50,00", dia(2));
    // This movement has the number and amount of the second cheque's credit but another date and
    // type, so a cancellation that searched by number and amount alone could remove the wrong one.
    outro.documento = QStringLiteral("000022");
    ASSERT_TRUE(Grava_Movimento_Bancario(outro).chave);
    mensagens().responder(RespOK);
    ASSERT_TRUE(Cancela_Baixa_Cheque_Pre(chaves[1]));
    // The deposit's DC row is gone and the unrelated OU row is still there.
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(TIPO_LANCAMENTO) FROM MOV_BANC WHERE NUMERO_DOC = '000022'")),
        QStringLiteral("OU"));
    EXPECT_EQ(saldosErrados("100"), QStringLiteral("0"));
    // The balance is again 135,50: the other movement added 50,00 and the cancelled credit took
    // 50,00 away.
    EXPECT_EQ(Saldo_Conta_Bancaria(QStringLiteral("100")).toString(2), QStringLiteral("135.50"));
    // COALESCE turns a null date into a dash, so "A-" means open with the settlement date cleared;
    // without it the whole concatenation would be null.
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO || COALESCE(BAIXA, '-') FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?"),
                  { chaves[1] }),
        QStringLiteral("A-"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Cancela_Baixa_Cheque_Pre(chaves[1])) << "an open cheque";
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("O cheque não foi baixado. Impossível cancelar baixa."));
}

// The two refused settlements must leave the cheques open, because the hand-over that follows
// settles the same two.
TEST_F(ChequesPreTest, FornecedorContaDesconhecidaECaixaFechado)
{
    const QList<qint64> chaves { grava(cheque("000031", "10,00")), grava(cheque("000032", "20,00")) };
    // An account that does not exist: everything is rolled back under the movement's title.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Baixa_Cheques_Marcados(chaves, Decimal(30), deposito("999")));
    // The title shows that the failure came from writing the bank movement and not from an earlier
    // check of the cheques.
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO GRAVAR MOV. BANC."));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(DISTINCT SITUACAO) FROM CHEQ_PRE")), QStringLiteral("A"));
    // A register not open on the settlement date: nothing written.
    configurar("Geral-Data_Caixa", "S");
    mensagens().responder(RespOK);
    EXPECT_FALSE(Baixa_Cheques_Marcados(chaves, Decimal(30), deposito("100")));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(DISTINCT SITUACAO) FROM CHEQ_PRE")), QStringLiteral("A"));
    configurar("Geral-Data_Caixa", "N");
    // Handed to a supplier: no movement, the supplier on each cheque; Cancel Baixa keeps it.
    DestinoBaixaCheques fornecedor;
    fornecedor.deposito = false;
    // No bank account is given, as a hand-over to a supplier writes no credit.
    fornecedor.fornecedor = QStringLiteral("2");
    fornecedor.data = dia(7);
    mensagens().responder(RespOK);
    ASSERT_TRUE(Baixa_Cheques_Marcados(chaves, Decimal(30), fornecedor));
    // An empty table also confirms that the failed deposit into account 999 left no movement
    // behind.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC")), QStringLiteral("0"));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT LIST(DISTINCT SITUACAO || CODIGO_FORNEC) FROM CHEQ_PRE")), QStringLiteral("B2"));
    mensagens().responder(RespOK);
    ASSERT_TRUE(Cancela_Baixa_Cheque_Pre(chaves[0]));
    // "A2" means open again but still naming supplier 2, so a supplier on a cheque does not tell
    // that it is settled.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT SITUACAO || CODIGO_FORNEC FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?"), { chaves[0] }),
        QStringLiteral("A2"));
}

// A cheque once handed to a supplier keeps that supplier; deposited later, cancelled and deposited again, its
// account holds one credit of it. A credit that is gone leaves the settlement as it is, and says so.
TEST_F(ChequesPreTest, DepositoCanceladoEDepositadoDeNovoUmCredito)
{
    // From the first step on the cheque names supplier 2, even while it is deposited. A
    // cancellation therefore cannot take the supplier as a sign that there is no credit to remove.
    const qint64 chave = grava(cheque("000051", "100,00"));
    DestinoBaixaCheques fornecedor;
    fornecedor.deposito = false;
    fornecedor.fornecedor = QStringLiteral("2");
    fornecedor.data = dia(7);
    // Gives the number of movements, their sum and the account's balance as one text, such as
    // "1|100.00|100.00". A second credit, or a balance that no longer agrees with the rows,
    // changes it.
    const auto saldo = [this] {
        return valor(QStringLiteral("SELECT COUNT(*) || '|' || COALESCE(SUM(VALOR), 0) FROM MOV_BANC WHERE "
                                    "NUMERO_CONTA = '100'"))
            + QLatin1Char('|') + Saldo_Conta_Bancaria(QStringLiteral("100")).toString(2);
    };
    // The steps run in this order and each needs the state left by the one before. They capture by
    // reference, so they must run while the locals of this test exist.
    const struct {
        const char* passo;
        std::function<bool()> fazer;
        const char* esperado;
    } passos[] = {
        { "ao fornecedor", [&] { return Baixa_Cheques_Marcados({ chave }, Decimal(100), fornecedor); }, "0|0.00|0.00" },
        { "cancelada", [&] { return Cancela_Baixa_Cheque_Pre(chave); }, "0|0.00|0.00" },
        { "depositado", [&] { return Baixa_Cheques_Marcados({ chave }, Decimal(100), deposito("100")); },
            "1|100.00|100.00" },
        { "cancelado o depósito", [&] { return Cancela_Baixa_Cheque_Pre(chave); }, "0|0.00|0.00" },
        { "depositado de novo", [&] { return Baixa_Cheques_Marcados({ chave }, Decimal(100), deposito("100")); },
            "1|100.00|100.00" },
    };
    for (const auto& p : passos) {
        mensagens().responder(RespOK);
        EXPECT_TRUE(p.fazer()) << p.passo;
        EXPECT_EQ(saldo(), QString::fromUtf8(p.esperado)) << p.passo;
        EXPECT_EQ(saldosErrados("100"), QStringLiteral("0")) << p.passo;
    }
    // The supplier is unchanged after two deposits and two cancellations.
    EXPECT_EQ(valor(QStringLiteral("SELECT CODIGO_FORNEC FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?"), { chave }),
        QStringLiteral("2"));

    // Removes the credit while the cheque stays settled, so that the next cancellation has nothing
    // to undo.
    executarSql({ "DELETE FROM MOV_BANC" });
    // The cancellations in the steps above left messages of their own; without clearing them, the
    // check that no success was shown could find an old one.
    mensagens().limpar();
    mensagens().responder(RespOK);
    EXPECT_FALSE(Cancela_Baixa_Cheque_Pre(chave));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("não foi encontrado.|A baixa não foi cancelada.")));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("cancelada com sucesso")));
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?"), { chave }),
        QStringLiteral("B"));
}

// Deposited cheques that name no credit (linked once by number alone, and unlinked where that was not certain):
// cancelling one finds the one credit of its number, amount and date that no other cheque names and removes it
// with the account's balances; two such cheques deposited into accounts 100 and 200 cannot tell their credits
// apart, and the cancellation says so, changing nothing.
TEST_F(ChequesPreTest, DepositoSemVinculoAchaSeuCreditoOuDizQueNaoSabe)
{
    // Cheques 1 and 2 share number 000123, amount 50 and date, and so do credits 10 and 11 in
    // accounts 100 and 200. Cheque 3 matches credit 12 alone. The balances are written as running
    // ones: account 100 goes from 50 to 120 with the credit of 70.
    executarSql({ "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, NUMERO_DOC, VALOR, DATA_LCTO, DATA_CAIXA, "
                  "DEBITO_CREDITO, TIPO_LANCAMENTO, SALDO, SITUACAO) VALUES (10, '100', '000123', 50, '2024-03-07', "
                  "'2024-03-07', 'C', 'DC', 50, 'AB')",
        "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, NUMERO_DOC, VALOR, DATA_LCTO, DATA_CAIXA, DEBITO_CREDITO, "
        "TIPO_LANCAMENTO, SALDO, SITUACAO) VALUES (11, '200', '000123', 50, '2024-03-07', '2024-03-07', 'C', 'DC', "
        "50, 'AB')",
        "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, NUMERO_DOC, VALOR, DATA_LCTO, DATA_CAIXA, DEBITO_CREDITO, "
        "TIPO_LANCAMENTO, SALDO, SITUACAO) VALUES (12, '100', '000999', 70, '2024-03-07', '2024-03-07', 'C', 'DC', "
        "120, 'AB')",
        "INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, NUMERO_BANCO, NUMERO_CHEQ, VALOR_CHEQ, SITUACAO, BAIXA, "
        "CODIGO_FORNEC) VALUES (1, 10, '001', '000123', 50, 'B', '2024-03-07', 1)",
        "INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, NUMERO_BANCO, NUMERO_CHEQ, VALOR_CHEQ, SITUACAO, BAIXA, "
        "CODIGO_FORNEC) VALUES (2, 10, '001', '000123', 50, 'B', '2024-03-07', 1)",
        "INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, NUMERO_BANCO, NUMERO_CHEQ, VALOR_CHEQ, SITUACAO, BAIXA, "
        "CODIGO_FORNEC) VALUES (3, 10, '001', '000999', 70, 'B', '2024-03-07', 1)" });
    // Lists the credits as key:account in key order, so one comparison shows which of them are
    // left and where.
    const QString banco = QStringLiteral(
        "SELECT LIST(CHAVE_MOV_BANC || ':' || NUMERO_CONTA, ' ') FROM (SELECT * FROM MOV_BANC ORDER BY CHAVE_MOV_BANC)");
    mensagens().responder(RespOK);
    // Both 10 and 11 fit cheque 1, and cheque 2 names neither, so there is no single candidate and
    // the settlement stays.
    EXPECT_FALSE(Cancela_Baixa_Cheque_Pre(1));
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("Há 2 créditos bancários de depósito do cheque Nr. 000123 com o seu valor e a sua data "
                       "(lançamentos 10, 11): não é possível saber qual é o dele.|A baixa não foi cancelada."));
    EXPECT_EQ(valor(banco), QStringLiteral("10:100 11:200 12:100"));
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = 1")), QStringLiteral("B"));

    mensagens().responder(RespOK);
    ASSERT_TRUE(Cancela_Baixa_Cheque_Pre(3));
    // Only credit 12 was removed; the two uncertain ones are untouched.
    EXPECT_EQ(valor(banco), QStringLiteral("10:100 11:200"));
    EXPECT_EQ(saldosErrados("100"), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = 3")), QStringLiteral("A"));
}

// These settlements record the date on the cheque and write no bank movement, as the last check
// confirms.
TEST_F(ChequesPreTest, BaixaUnicaEPorVencimento)
{
    const qint64 a = grava(cheque("000041", "10,00"));
    grava(cheque("000042", "10,00"));
    grava(cheque("000043", "10,00"));
    mensagens().responder(RespOK);
    // The first date is the settlement and the second the deposit date searched for. The cheques
    // are due on 06/04/2024, so 01/03/2024 finds none and the result is 0.
    EXPECT_EQ(Baixa_Cheques_Por_Vencimento(dia(7), dia(1)), 0);
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Nenhum cheque encontrado com a data de depósito = 01/03/2024"));
    // Two answers are queued because this path first asks for confirmation and then reports the
    // result.
    mensagens().responder(RespSim);
    mensagens().responder(RespOK);
    EXPECT_EQ(Baixa_Cheques_Por_Vencimento(dia(7), dia(7).addDays(30)), 3);
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Baixa concluída com sucesso.|Cheque(s) baixado(s): 003"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Baixa_Cheque_Pre(a, dia(7)));
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("O cheque já foi baixado. Impossível baixa novamente."));
    mensagens().responder(RespOK);
    // Cancelling opens the cheque again, and only then is the single settlement accepted.
    ASSERT_TRUE(Cancela_Baixa_Cheque_Pre(a));
    mensagens().responder(RespOK);
    EXPECT_TRUE(Baixa_Cheque_Pre(a, dia(7)));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC")), QStringLiteral("0"));
}

TEST_F(ChequesPreTest, MarcacaoComTotalPorF8ECMC7)
{
    ChequePre lido = cheque("000051", "100,00");
    lido.cmc7 = QStringLiteral("<00112345<0180000515>123456789012<");
    grava(lido);
    ChequePre segundo = cheque("000052", "50,00");
    segundo.cmc7 = QStringLiteral("<00112345<0180000525>123456789012<");
    grava(segundo);
    grava(cheque("000053", "25,50"));
    const qint64 baixado = grava(cheque("000054", "9,00"));
    ChequePre fora = cheque("000055", "1,00");
    // Ninety days is over the limit of 31, so saving this cheque asks a question, answered with a
    // yes below. Its entry date is that of the others, so only the deposit date can put it outside
    // the listed period.
    fora.deposito = dia(7).addDays(90);
    fora.cmc7 = QStringLiteral("<00112345<0180000555>123456789012<");
    mensagens().responder(RespSim);
    grava(fora);
    mensagens().responder(RespOK);
    ASSERT_TRUE(Baixa_Cheque_Pre(baixado, dia(7)));

    FiltroChequesPre filtro = Filtro_Padrao_Cheques_Pre();
    // With T the settled cheque 000054 is listed too, which makes four rows; the default filter
    // gives the three open ones.
    filtro.situacao = QLatin1Char('T');
    const QList<LinhaChequePre> linhas = Consulta_Cheques_Pre(filtro);
    ASSERT_EQ(linhas.size(), 4) << "the one out of the period is not listed";
    EXPECT_EQ(Consulta_Cheques_Pre(Filtro_Padrao_Cheques_Pre()).size(), 3) << "open only by default";

    MarcacaoChequesPre marcas;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(marcas.alterna(linhas[i]));
    // The total is 100,00 + 50,00 + 25,50 of the three marked rows.
    EXPECT_EQ(marcas.total().toString(2), QStringLiteral("175.50"));
    mensagens().responder(RespSim);
    // The row is already marked, so reading its line asks, and a yes removes the mark. The result
    // is the row's index, 1, and the total falls by 50,00 to 125,50.
    EXPECT_EQ(marcas.marcaPorCMC7(linhas, segundo.cmc7), 1);
    EXPECT_EQ(marcas.total().toString(2), QStringLiteral("125.50"));
    EXPECT_EQ(marcas.quantidade(), 2);
    // A settled cheque is not markable.
    mensagens().responder(RespOK);
    EXPECT_FALSE(marcas.alterna(linhas[3]));
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Este cheque pré-datado já se encontra baixado !"));
    // A line outside the filter is not found.
    mensagens().responder(RespOK);
    // The cheque exists in the database, but the search covers only the rows passed in, and -1
    // means none of them matched.
    EXPECT_EQ(marcas.marcaPorCMC7(linhas, fora.cmc7), -1);
    // The keys come back in the order of the rows, without the one unmarked by its line and the
    // settled one that was refused.
    EXPECT_EQ(marcas.chaves(linhas), (QList<qint64> { linhas[0].chave, linhas[2].chave }));
    // F9 with two marks asks; Não drops them.
    mensagens().responder(RespNao);
    EXPECT_FALSE(marcas.confirmaBaixa());
    EXPECT_EQ(marcas.quantidade(), 0);
    EXPECT_TRUE(marcas.total().isZero());

    // The number search takes the text literally.
    EXPECT_EQ(Consulta_Cheques_Pre_Numero(QStringLiteral("0005"), false).size(), 5);
    // A percent sign would match every number if it acted as a LIKE wildcard; taken literally it
    // matches none.
    EXPECT_EQ(Consulta_Cheques_Pre_Numero(QStringLiteral("%"), false).size(), 0);
    // Six digits get their slashes, a date already in that form stays as it is, and any other form
    // tried here gives an empty text.
    EXPECT_EQ(Formata_Data_Digitada(QStringLiteral("010125")), QStringLiteral("01/01/25"));
    EXPECT_EQ(Formata_Data_Digitada(QStringLiteral("01/01/25")), QStringLiteral("01/01/25"));
    EXPECT_EQ(Formata_Data_Digitada(QStringLiteral("1/1/25")), QString());
    executarSql({ "UPDATE CHEQ_PRE SET DATA_ENTRADA = '2025-01-01' WHERE NUMERO_CHEQ = '000053'" });
    const QList<LinhaChequePre> relidas = Consulta_Cheques_Pre(filtro);
    // The typed digits are compared with column 3 of the rows, the entry date just changed to
    // 01/01/2025. The rows were read again above because the earlier list still holds the old
    // date.
    const int achada = Busca_Linha_Cheque_Pre(relidas, 3, QStringLiteral("010125"));
    ASSERT_GE(achada, 0);
    EXPECT_EQ(relidas[achada].numero, QStringLiteral("000053"));
    // A text that cannot be made into a date finds no row, the same -1 as a search without a
    // match.
    EXPECT_EQ(Busca_Linha_Cheque_Pre(relidas, 3, QStringLiteral("1/1/25")), -1);
}

// A cheque can be held in two ways: a receivable that stores the cheque's key in
// NUMERO_LCTO_CHEQ_PRE, or a sale whose key the cheque itself stores in CHAVE_TABELA_VENDA.
TEST_F(ChequesPreTest, ExclusaoBloqueadaPorDuplicataOuVenda)
{
    const qint64 livre = grava(cheque("000061", "10,00"));
    const qint64 duplicata = grava(cheque("000062", "10,00"));
    const qint64 venda = grava(cheque("000063", "10,00"));
    const std::string dup = "INSERT INTO DUP_REC (ORDEM, NUMERO_DUPLIC, NUMERO_LCTO_CHEQ_PRE) VALUES (900, 'D-1', '"
        + std::to_string(duplicata) + "')";
    const std::string vinculo
        = "UPDATE CHEQ_PRE SET CHAVE_TABELA_VENDA = 77 WHERE CHAVE_CHEQ_PRE = " + std::to_string(venda);
    executarSql(
        { dup.c_str(), "INSERT INTO VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS) VALUES (77, 'PED01-5')", vinculo.c_str() });
    // The refusal for a receivable shows two messages, so two answers are needed; the one for a
    // sale, further down, shows one.
    mensagens().responder(RespOK);
    mensagens().responder(RespOK);
    EXPECT_FALSE(Exclui_Cheque_Pre(duplicata));
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Não é possível excluir esse cheque pré-datado."));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Exclui_Cheque_Pre(venda));
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("Documento não pode ser excluido. |Devido ao vínculo com pedido Nr.:PED01-5 ."));
    mensagens().responder(RespSim);
    EXPECT_TRUE(Exclui_Cheque_Pre(livre));
    // Only the free cheque was deleted; the two that are held remain.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CHEQ_PRE")), QStringLiteral("2"));

    // A settlement of 30,00 paid with two cheques names the first: the second is held by it as well; a cheque of the
    // same client and note written after them is not.
    QList<qint64> daBaixa;
    // The first two amounts add up to the 30,00 received, which is what ties the second cheque to
    // the settlement. The third has the same note but would bring the sum to 35,00.
    for (const auto& [numero, valorCheque] :
        { std::pair { "000064", "20,00" }, { "000065", "10,00" }, { "000066", "5,00" } }) {
        ChequePre c = cheque(numero, valorCheque);
        c.observacao = QStringLiteral("CTA A REC DOC NR.:D-2");
        daBaixa << grava(c);
    }
    // Only the first cheque's key is stored in the receivable; the second has to be found through
    // the note, the client and the amounts.
    const std::string baixa = "INSERT INTO DUP_REC (ORDEM, NUMERO_DUPLIC, SITUACAO, VALOR_RECEBIDO, "
                              "NUMERO_LCTO_CHEQ_PRE) VALUES (901, 'D-2', 'Q', 30, '"
        + std::to_string(daBaixa[0]) + "')";
    executarSql({ baixa.c_str() });
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(Exclui_Cheque_Pre(daBaixa[1]));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Cheque pré-datado vinculado ao documento a receber Nr.:D-2.")));
    mensagens().responder(RespSim);
    EXPECT_TRUE(Exclui_Cheque_Pre(daBaixa[2]));
    // Left are the two held cheques from above and the two that paid D-2.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CHEQ_PRE")), QStringLiteral("4"));
}

// A cheque given to a supplier in payment is what those payables were paid with: its deletion is refused naming them,
// before the question and, when another workstation gives it while the question is on screen, in the deleting unit.
TEST_F(ChequesPreTest, ExclusaoDoChequeDadoAoFornecedor)
{
    const qint64 dado = grava(cheque("000071", "10,00"));
    const qint64 naPergunta = grava(cheque("000072", "10,00"));
    // Builds what a payment with a cheque leaves in the tables: a settled payable, its payment row
    // pointing at the cheque, and the cheque itself marked as settled. It only returns the
    // statements, so that the second payment can be run later, in the middle of a deletion.
    const auto pagamento = [](int chaveDup, const char* numero, qint64 chequePre) {
        return std::vector<std::string> {
            "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, SITUACAO) VALUES (" + std::to_string(chaveDup) + ", '"
                + numero + "', 'Q')",
            "INSERT INTO DUP_PAG_TIPO_PGTO (CHAVE_DUP_PAG, ORDEM, TIPO_PAGTO, VALOR_PAGO, CHAVE_CHEQ_PRE) VALUES ("
                + std::to_string(chaveDup) + ", 1, 'C', 10, " + std::to_string(chequePre) + ")",
            "UPDATE CHEQ_PRE SET SITUACAO = 'B', BAIXA = DATA_ENTRADA WHERE CHAVE_CHEQ_PRE = " + std::to_string(chequePre) };
    };
    for (const std::string& sql : pagamento(801, "P-1", dado))
        executarSql({ sql.c_str() });
    // One answer is enough because the refusal comes before the confirmation question.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Exclui_Cheque_Pre(dado));
    EXPECT_EQ(ultimaMensagem(),
        QStringLiteral("O cheque pré-datado Nr. 000071 pagou as duplicatas a pagar P-1.|Cancele a baixa delas em Contas "
                       "a Pagar.||Não é possível excluir esse cheque pré-datado."));

    const std::vector<std::string> outra = pagamento(802, "P-2", naPergunta);
    // Runs the second payment when the question with this text is shown. The cheque is still free
    // when the deletion begins and already used by the time the user answers.
    trocarMensagens(std::make_unique<teste::MensagensComOutraEstacao>(
        QStringLiteral("Deseja realmente excluir o cheque"), [&] {
            for (const std::string& sql : outra)
                executarSql({ sql.c_str() });
        }));
    // The yes answers the question and the OK the refusal. The yes must not be enough: the cheque
    // has to be checked again when it is deleted.
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Exclui_Cheque_Pre(naPergunta));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("foi alterado em outra estação")));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE IN (?, ?)"), { dado, naPergunta }),
        QStringLiteral("2"));
}

// Follows returned cheques through saving, settlement, cancellation and deletion, and then copies
// one from a post-dated cheque. The order numbers checked along the way depend on each earlier
// save and refusal.
TEST_F(ChequesPreTest, ChequesDevolvidos)
{
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME) VALUES (2, 'FILIAL 2')" });
    ChequeDevolvido c;
    c.codigoCliente = QStringLiteral("10");
    c.banco = QStringLiteral("001");
    c.numero = QStringLiteral("000070");
    c.cpfCnpj = QStringLiteral("11144477735");
    c.valor = Decimal(80);
    c.devolucao = dia(7);
    // Checks in order.
    ChequeDevolvido semCpf = c;
    semCpf.cpfCnpj.clear();
    mensagens().responder(RespOK);
    EXPECT_EQ(Grava_Cheque_Devolvido(semCpf).campo, QStringLiteral("CPF_CGC"));
    ChequeDevolvido semCliente = c;
    semCliente.codigoCliente = QStringLiteral("99");
    mensagens().responder(RespOK);
    EXPECT_EQ(Grava_Cheque_Devolvido(semCliente).campo, QStringLiteral("CLIENTE"));
    // One numbering for every branch, from 1.
    EXPECT_EQ(Grava_Cheque_Devolvido(c).ordem, 1);
    // Changes the branch of the current session for the next save only; it is set back to 1 below
    // so that the later steps run in the first branch again.
    sessao().iCodigoFilial = 2;
    configurar("Geral-Registrar_Auditoria", "S");
    EXPECT_EQ(Grava_Cheque_Devolvido(c).ordem, 2);
    sessao().iCodigoFilial = 1;
    // The branch stands directly before the CPF, so "1111.444.777-35" is branch 1 followed by
    // 111.444.777-35.
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(FILIAL || CPF_CGC, ' ') FROM CHEQ_DEV")),
        QStringLiteral("1111.444.777-35 2111.444.777-35"));

    // Unsettling an open one is refused; settled: not editable, deletable or settled again.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Cancela_Baixa_Cheque_Devolvido(1));
    mensagens().responder(RespOK);
    ASSERT_TRUE(Baixa_Cheque_Devolvido(1, dia(7)));
    // Read again after the settlement, so the edit below is tried on a cheque that carries
    // situation Q.
    ChequeDevolvido baixado = *Le_Cheque_Devolvido(1);
    EXPECT_EQ(baixado.situacao, QStringLiteral("Q"));
    baixado.emitente = QStringLiteral("OUTRO");
    mensagens().responder(RespOK);
    EXPECT_EQ(Grava_Cheque_Devolvido(baixado).campo, QStringLiteral("SITUACAO"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Exclui_Cheque_Devolvido(1));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Baixa_Cheque_Devolvido(1, dia(7)));
    mensagens().responder(RespOK);
    ASSERT_TRUE(Cancela_Baixa_Cheque_Devolvido(1));
    // The dash stands for a null date: the cancellation clears the settlement date as well as the
    // situation.
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO || COALESCE(DATA_BAIXA, '-') FROM CHEQ_DEV WHERE ORDEM = 1")),
        QStringLiteral("A-"));
    mensagens().responder(RespSim);
    EXPECT_TRUE(Exclui_Cheque_Devolvido(2));

    // Copied from a settled post-dated cheque: the register of its settlement date must be open.
    const qint64 pre = grava(cheque("000071", "33,00"));
    // Settled on 05/03/2024, a date other than the return date of 07/03/2024, so that the copy's
    // two dates can be told apart.
    mensagens().responder(RespOK);
    ASSERT_TRUE(Baixa_Cheque_Pre(pre, dia(5)));
    FiltroChequesPre filtro = Filtro_Padrao_Cheques_Pre();
    filtro.situacao = QLatin1Char('B');
    const QList<LinhaChequePre> linhas = Consulta_Cheques_Pre(filtro);
    ASSERT_EQ(linhas.size(), 1);
    ChequeDevolvido copia = Copia_De_Cheque_Pre(linhas[0]);
    // The client's name is added straight after the note, with no space between them.
    EXPECT_EQ(copia.observacao, QStringLiteral("OBS 000071CLI: JOAO"));
    EXPECT_EQ(copia.baixa, dia(5));
    // The post-dated cheque was saved without a CPF, which a returned cheque requires, so it is
    // filled in here along with the return date.
    copia.devolucao = dia(7);
    copia.cpfCnpj = c.cpfCnpj;
    configurar("Geral-Data_Caixa", "S");
    mensagens().responder(RespOK);
    // The refused field is the settlement date and not the return date, which shows which of the
    // two was checked against the register.
    EXPECT_EQ(Grava_Cheque_Devolvido(copia).campo, QStringLiteral("BAIXA"));
    configurar("Geral-Data_Caixa", "N");
    const ResultadoChequeDevolvido r = Grava_Cheque_Devolvido(copia);
    // The number is 3 although cheque 2 was deleted, so the number of a deleted cheque is not
    // given out again.
    EXPECT_EQ(r.ordem, 3);
    EXPECT_EQ(valor(QStringLiteral("SELECT NUMERO_CHEQUE || ' ' || VALOR FROM CHEQ_DEV WHERE ORDEM = 3")),
        QStringLiteral("000071 33.00"));
}

} // namespace
} // namespace pellurix
