/*
 * Runs a table of till, card, cheque and bank writers against one database and closes the register
 * day under each of them just before it writes. Every row of the table gets its own day of March
 * 2024: the loop opens the day, prepares the record, hooks a closing onto the writer's question
 * and then calls the writer. The checks cover the refusal message, the record's unchanged state
 * and the amount of the closing. The rows build on one another, because cash booked on an early
 * day still shows in later closings.
 */
#include "finance/cash/BaixaChequesPre.h"
#include "finance/cash/ChequeDevolvido.h"
#include "finance/cash/ChequePre.h"
#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/LotesCartao.h"
#include "finance/cash/MovimentoBancario.h"
#include "finance/cash/MovimentoCaixa.h"
#include "finance/cash/tests/CaixaTeste.h"
#include "shared/caixa/AberturaCaixa.h"

#include <functional>

namespace pellurix {
namespace {

// While a routine that books into the register day waits on its question, another workstation closes the
// day: the booking is refused with nothing written, and the closing stands as it was made.
class DiaFechadoNoMeio : public teste::CaixaBase {
protected:
    void SetUp() override
    {
        CaixaBase::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the inserts would still run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // The cases rely on these keys: administrator 1, client 10, bank 001 and account 100.
        // UPDATE OR INSERT keeps a bank row that already exists from being an error.
        executarSql({ "INSERT INTO AD_CART (CODIGO, NOME, ABREVIATURA, TAXA_ADM, DIAS_PARA_REPASSE) VALUES (1, "
                      "'VISA', 'VISA', 2.5, 30)",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME) VALUES (10, 'JOAO')",
            "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('001', 2, 'BANCO DO BRASIL') MATCHING (CODIGO)",
            "INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('100', 2, '001', 0, 0)" });
    }
};

ChequePre chequePre(int d, const char* numero, int diasAteDeposito)
{
    // With d = 6 and 40 days the deposit falls on 15 April 2024, the distance named in the deposit
    // date question; the cheques prepared beforehand use 20 days.
    const QDate entrada(2024, 3, d);
    return teste::chequeDoJoao(QString::fromLatin1(numero), Decimal(50), entrada, entrada.addDays(diasAteDeposito));
}

// A cash deposit into account 100: its money leaves the till of the day.
MovimentoBancario deposito(int d)
{
    MovimentoBancario m;
    m.filial = QStringLiteral("1");
    m.conta = QStringLiteral("100");
    m.documento = QStringLiteral("DEP");
    m.valor = QStringLiteral("40,00");
    m.dataLancamento = QDate(2024, 3, d).toString(QStringLiteral("dd/MM/yyyy"));
    // Both dates are the same, so the day being closed is the one the deposit belongs to; for d =
    // 8 both read 08/03/2024.
    m.dataCaixa = m.dataLancamento;
    m.tipo = QStringLiteral("DD");
    m.debitoCredito = QStringLiteral("C");
    m.contaPlano = QStringLiteral("1");
    m.historico = QStringLiteral("DEPOSITO");
    return m;
}

// A card batch of 80,00 sold on the day.
qint64 loteDe80(int d)
{
    LoteCartao c;
    c.administradora = QStringLiteral("1");
    c.venda = QDate(2024, 3, d);
    c.valor = QStringLiteral("80,00");
    // Needs administrator 1 from SetUp, as the lookup is dereferenced here. The returned key is
    // what the cases use to find the batch.
    return Grava_Lote_Cartao(c, Gera_Parcelas_Lote(*Le_Administradora_Cartao(1), 1, Decimal(80), c.venda));
}

// The writers that book into the day, and those that used to check the register before their question and then
// write without holding the day (a card batch is changed long after the screen checked the register, when the edit
// began: the day is closed before the save).
TEST_F(DiaFechadoNoMeio, LancamentoRecusadoSemGravarNada)
{
    struct Caso {
        const char* nome;
        std::function<qint64(int d)> preparar; // the row the booking will touch
        const char* pergunta; // null: the day is closed before the booking is called
        std::function<bool(int d, qint64 chave)> lancar;
        const char* situacao; // SQL of the row's state afterwards, `?` its key
        const char* esperado;
        const char* saldo; // the closing of the day
    };
    // Order matters: the 35,50 booked on the third row's day stays in the till, so the first two
    // closings are 0.00 and the later ones 35.50. The 40-day cheque has nothing to prepare, so it
    // returns a dummy key of 1, which passes the check on the key and fills the `?` in `0 < ?`.
    // COALESCE is needed because joining text to a NULL date gives NULL; "A-" is situation A with
    // no date.
    const Caso casos[] = {
        { "baixa do lote de cartão", loteDe80, "Confirma a baixa do Lote?",
            [](int d, qint64 ordem) { return Baixa_Lote_Cartao(ordem, dia(d).toString(QStringLiteral("dd/MM/yyyy"))); },
            "SELECT SITUACAO_LOTE || COALESCE(DATA_BAIXA, '-') FROM LOTE_CART WHERE ORDEM = ?", "A-", "0.00" },
        { "baixa de cheques por vencimento", [](int d) { return Grava_Cheque_Pre(chequePre(d, "000123", 20)).chave; },
            "Confirma a baixa de cheque por Vcto ?",
            [](int d, qint64) { return Baixa_Cheques_Por_Vencimento(dia(d), dia(d).addDays(20)) > 0; },
            "SELECT SITUACAO || COALESCE(BAIXA, '-') FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?", "A-", "0.00" },
        { "exclusão de movimento do caixa",
            [](int d) { return Grava_Lancamento_Caixa(diaLoja(d), lancamento("35,50")).chave.value_or(0); },
            "Deseja realmente excluir o movimento de caixa",
            [](int d, qint64 chave) { return Exclui_Lancamento_Caixa(diaLoja(d), chave); },
            "SELECT LIST(VALOR) FROM CAIXA WHERE CHAVE_CAIXA = ?", "35.50", "35.50" },
        { "exclusão de cheque devolvido",
            [](int d) {
                ChequeDevolvido c;
                c.codigoCliente = QStringLiteral("10");
                c.banco = QStringLiteral("001");
                c.numero = QStringLiteral("000070");
                c.cpfCnpj = QStringLiteral("11144477735");
                c.valor = Decimal(80);
                c.devolucao = dia(d);
                return Grava_Cheque_Devolvido(c).ordem;
            },
            "Deseja realmente excluir o cheque", [](int, qint64 ordem) { return Exclui_Cheque_Devolvido(ordem); },
            "SELECT COUNT(*) FROM CHEQ_DEV WHERE ORDEM = ?", "1", "35.50" },
        { "cheque pré-datado de 40 dias", [](int) { return qint64(1); }, "Confirma a data de depósito para 40 dias?",
            [](int d, qint64) { return Grava_Cheque_Pre(chequePre(d, "000040", 40)).chave > 0; },
            "SELECT COUNT(*) FROM CHEQ_PRE WHERE NUMERO_CHEQ = '000040' AND 0 < ?", "0", "35.50" },
        { "exclusão de cheque pré-datado", [](int d) { return Grava_Cheque_Pre(chequePre(d, "000041", 20)).chave; },
            "Deseja realmente excluir o cheque", [](int, qint64 chave) { return Exclui_Cheque_Pre(chave); },
            "SELECT COUNT(*) FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?", "1", "35.50" },
        { "exclusão de depósito", [](int d) { return Grava_Movimento_Bancario(deposito(d)).chave.value_or(0); },
            "Deseja realmente excluir o lançamento atual",
            [](int, qint64 chave) { return Exclui_Movimento_Bancario(chave); },
            "SELECT COUNT(*) FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?", "1", "35.50" },
        { "compensação de depósito", [](int d) { return Grava_Movimento_Bancario(deposito(d)).chave.value_or(0); },
            "Deseja baixar o lançamento?", [](int, qint64 chave) { return Baixa_Movimento_Bancario(chave); },
            "SELECT SITUACAO FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?", "AB", "35.50" },
        { "alteração de lote de cartão", loteDe80, nullptr,
            [](int, qint64 ordem) {
                LoteCartao c = *Le_Lote_Cartao(ordem);
                c.valor = QStringLiteral("60,00");
                // The batch was prepared at 80,00, so a save that got through would leave 60 in
                // place of the expected 80.
                return Grava_Lote_Cartao(c, {}) > 0;
            },
            "SELECT VALOR_LOTE FROM LOTE_CART WHERE ORDEM = ?", "80", "35.50" },
    };
    int d = 1;
    for (const Caso& c : casos) {
        // The first row runs on day 2 and each later one a day further, so no row meets a day that
        // an earlier one closed.
        ++d;
        mensagens().responder(RespOK);
        ASSERT_TRUE(
            Abre_Caixa(QStringLiteral("01"), QStringLiteral("LOJA"), dia(d).toString(QStringLiteral("dd/MM/yyyy")), {}))
            << c.nome;
        const qint64 chave = c.preparar(d);
        ASSERT_GT(chave, 0) << c.nome << mensagens().inesperadas().join(u'|').toStdString();
        Decimal fechado;
        // Starts as Falha so that a question never asked, and thus a closing never run, fails the
        // check below.
        ResultadoFechamento outraEstacao = ResultadoFechamento::Falha;
        const auto fechar = [&] { outraEstacao = Grava_Fechamento_Caixa(diaLoja(d), &fechado); };
        if (c.pergunta) {
            // The swap has to come before the answer is queued, since mensagens() must already be
            // the handler that will receive the question.
            trocarMensagens(std::make_unique<teste::MensagensComOutraEstacao>(QString::fromUtf8(c.pergunta), fechar));
            mensagens().responder(RespSim);
        } else {
            fechar();
        }
        // Answers the refusal message, so it is queued after the answer to the question.
        mensagens().responder(RespOK);
        EXPECT_FALSE(c.lancar(d, chave)) << c.nome;
        EXPECT_EQ(outraEstacao, ResultadoFechamento::Fechado) << c.nome;
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O caixa do dia ") + dia(d).toString(QStringLiteral("dd/MM/yyyy"))
            + QStringLiteral(" não está mais aberto")))
            << c.nome;
        EXPECT_EQ(valor(QString::fromUtf8(c.situacao), { chave }), QString::fromUtf8(c.esperado)) << c.nome;
        EXPECT_EQ(fechado.toString(2), QString::fromUtf8(c.saldo)) << c.nome;
        // LIST joins the values of all matching rows, so two closing rows, or none, fail here as
        // well as a wrong amount.
        EXPECT_EQ(
            valor(QStringLiteral("SELECT LIST(VALOR) FROM CAIXA WHERE NUMERO_CONTA = -16 AND DATA = ?"), { dia(d) }),
            QString::fromUtf8(c.saldo))
            << c.nome;
        // No answer left over shows that the expected messages did appear.
        EXPECT_EQ(mensagens().respostasPendentes(), 0) << c.nome;
    }
}

} // namespace
} // namespace pellurix
