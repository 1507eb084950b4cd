/*
 * Settles payables through Baixa_Duplicata_Pagar, cancels them through
 * Cancela_Baixa_Duplicata_Pagar, and reads the outcome back from the database with SQL. Answers to
 * the message boxes are queued before each call, because a settlement asks for confirmation and
 * then shows a closing box, while a refused check shows its box alone. Success is judged by
 * concatenated column values. Refusal is judged by the recorded title or text of the last box, and
 * by retrato(), a text of the stored state compared before and after. Most tests build their
 * requests from the fixture's small factories and change only the field under test.
 */
#include "finance/receivables_payables/BaixaPagar.h"

#include "finance/receivables_payables/DupPagar.h"
#include "finance/receivables_payables/tests/PagarTeste.h"
#include "shared/data/Transacao.h"

namespace pellurix {
namespace {

// The factories give a request that is valid as it stands, so a refusal in a test comes from the
// one field that test altered.
class BaixaPagarTest : public teste::PagarBase {
protected:
    static FormaPagamentoPagar formaPagar(const char* forma, const char* valor)
    {
        FormaPagamentoPagar f;
        f.forma = QString::fromUtf8(forma);
        // The amount is written with a dot ("149.99"), while the boxes show the same value with a
        // comma ("149,99").
        f.valor = Decimal::fromString(QString::fromLatin1(valor));
        return f;
    }
    static FormaPagamentoPagar bancaria(const char* forma, const char* valor, const char* conta)
    {
        FormaPagamentoPagar f = formaPagar(forma, valor);
        f.contaBancaria = QString::fromLatin1(conta);
        // Given in lower case on purpose: the stored movement is expected to carry DOC1, so the
        // settlement's upper-casing is covered too.
        f.documentoBancario = QStringLiteral("doc1");
        f.historico = QStringLiteral("pagamento fornecedor");
        f.contaCaixa = 1;
        return f;
    }
    static PedidoBaixaPagar pedidoPagar(int chave, QList<FormaPagamentoPagar> formas)
    {
        PedidoBaixaPagar p;
        p.chave = chave;
        // Day first on the request; the columns are expected to hold 2024-03-07, so a swap of day
        // and month would show.
        p.data = QStringLiteral("07/03/2024");
        p.contaCaixa = QStringLiteral("1");
        // The movement's FILIAL is expected to be 1, the number at the start of this text.
        p.filialBancaria = QStringLiteral("001 - MATRIZ");
        p.formas = std::move(formas);
        return p;
    }
    // Settles, answering the question Sim and the closing box; true when stored.
    bool baixar(const PedidoBaixaPagar& p)
    {
        // The order matters: the first answer goes to the question and the second to the box after
        // it. Tests that expect a refusal before the question queue RespOK alone and call the
        // settlement directly.
        mensagens().responder({ RespSim, RespOK });
        return Baixa_Duplicata_Pagar(p).dados.has_value();
    }
};

// One payable of 100,00 paid with each form: the form row, the bank debit (kind, sign, the balance of its own
// account) and the customer cheque passed on to the supplier.
TEST_F(BaixaPagarTest, UmaDuplicataEmCadaForma)
{
    struct Caso {
        FormaPagamentoPagar forma;
        const char* linha; // TIPO_PAGTO|VALOR_PAGO|CHAVE_CHEQ_PRE|CONTA_BANCARIA
        const char* movimento; // TIPO_LANCAMENTO:DEBITO_CREDITO:VALOR:SALDO:NUMERO_CONTA:NUMERO_DOC:FILIAL, "" none
    };
    FormaPagamentoPagar cheque = formaPagar("04 - Cheque de Cliente pre-datado", "100");
    cheque.chequeCliente = 1;
    // The balances are worked per account. Account 100 ends at -100,00 after a debit of 100,00, so
    // it started from zero; account 200 ends at 400,00, so it held 500,00. If the second debit
    // continued from the first account's balance, it would give -200,00 instead.
    const QList<Caso> casos {
        { formaPagar("01 - Carteira Dinheiro", "100"), "D|100.00|0|", "" },
        { bancaria("02 - Cheque Emitido", "100", "100"), "E|100.00|0|100", "PE:D:100.00:-100.00:100:DOC1:1" },
        { formaPagar("03 - Cheque de Cliente a Vista", "100"), "V|100.00|0|", "" },
        { cheque, "P|100.00|1|", "" },
        { bancaria("05 - Transação Bancária", "100", "200"), "A|100.00|0|200", "OU:D:100.00:400.00:200:DOC1:1" },
        { formaPagar("06 - PIX", "100"), "X|100.00|0|", "" },
    };
    for (int i = 0; i < casos.size(); ++i) {
        // Each form settles a payable of its own, keys 1 to 6, so the queries by CHAVE_DUP_PAG
        // find a single form row.
        const int chave = i + 1;
        const Caso& c = casos[i];
        duplicataPagar(chave, QStringLiteral("NF%1").arg(chave).toLatin1().constData(), "100.00");
        // The highest movement key before the settlement. The query below accepts only keys above
        // it, which proves the linked movement was inserted by this settlement and is not an older
        // row.
        const QString antes = valor(QStringLiteral("SELECT COALESCE(MAX(CHAVE_MOV_BANC), 0) FROM MOV_BANC"));
        ASSERT_TRUE(baixar(pedidoPagar(chave, { c.forma }))) << c.linha;
        EXPECT_EQ(colunaPagar(chave, "SITUACAO || '|' || VALOR_PAGO || '|' || DATA_PAGAMENTO || '|' || CONTA_PLANO"),
            QStringLiteral("Q|100.00|2024-03-07|1"));
        // COALESCE is needed because in SQL joining text with NULL gives NULL, which would blank
        // the whole line for forms without a bank account. CHAVE_CHEQ_PRE has none, as 0 is
        // expected there when no cheque is used.
        EXPECT_EQ(valor(QStringLiteral("SELECT TIPO_PAGTO || '|' || VALOR_PAGO || '|' || CHAVE_CHEQ_PRE || '|' || "
                                       "COALESCE(CONTA_BANCARIA, '') FROM DUP_PAG_TIPO_PGTO WHERE CHAVE_DUP_PAG = ?"),
                      { chave }),
            QString::fromLatin1(c.linha));
        // The inner join returns no row when the form has no movement, which is how the cases with
        // an empty `movimento` pass.
        EXPECT_EQ(
            valor(QStringLiteral("SELECT M.TIPO_LANCAMENTO || ':' || M.DEBITO_CREDITO || ':' || M.VALOR || ':' || "
                                 "M.SALDO || ':' || M.NUMERO_CONTA || ':' || M.NUMERO_DOC || ':' || M.FILIAL FROM "
                                 "DUP_PAG_TIPO_PGTO F JOIN MOV_BANC M ON M.CHAVE_MOV_BANC = F.CHAVE_MOV_BANC WHERE "
                                 "F.CHAVE_DUP_PAG = ? AND M.CHAVE_MOV_BANC > ?"),
                { chave, antes.toLongLong() }),
            QString::fromLatin1(c.movimento));
    }
    // Three columns joined without separators: SITUACAO B, CODIGO_FORNEC 2 and BAIXA 2024-03-07.
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO || CODIGO_FORNEC || BAIXA FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = 1")),
        QStringLiteral("B22024-03-07"));
    // Two of the six forms book a debit, which leaves room for just one other row. A movement
    // inserted by a cash, cheque or PIX form without a link to its form row would escape the join
    // above but raise this count.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC")), QStringLiteral("3"));
}

// The checks before anything is stored, each with its box; blank rows are dropped first.
TEST_F(BaixaPagarTest, ConferenciasAntesDeGravar)
{
    duplicataPagar(1, "NF1", "150.00");
    // Puts cheque 2 in the state a cheque has once passed on to a supplier, B, as the previous
    // test finds it.
    executarSql({ "UPDATE CHEQ_PRE SET SITUACAO = 'B' WHERE CHAVE_CHEQ_PRE = 2" });
    // Cheque 1 is worth 100,00, so paying 150,00 with it makes the two amounts differ while the
    // forms still add up to the payable.
    FormaPagamentoPagar chequeOutroValor = formaPagar("04 - Cheque de Cliente pre-datado", "150");
    chequeOutroValor.chequeCliente = 1;
    FormaPagamentoPagar chequeRepassado = formaPagar("04 - Cheque de Cliente pre-datado", "150");
    chequeRepassado.chequeCliente = 2;
    FormaPagamentoPagar semDocumento = bancaria("02 - Cheque Emitido", "150", "100");
    // Only the document number is emptied; the bank account stays filled so that its own check
    // does not answer first.
    semDocumento.documentoBancario.clear();
    struct Caso {
        QList<FormaPagamentoPagar> formas;
        const char* conta;
        const char* titulo;
        const char* texto;
    };
    // From the third case on, the forms add up to the 150,00 owed, so the check of the total has
    // nothing to refuse and the one under test is reached. The first case is short by a single
    // cent. In the case with an empty cash account, the blank rows around the PIX must be dropped,
    // or they would be refused as forms.
    const QList<Caso> casos {
        { { formaPagar("01 - Carteira Dinheiro", "149.99") }, "1", "ERRO VALOR TOTAL FORMA(S) DE PAGAMENTO",
            "Valores informados (149,99) não bate com valor do documento." },
        { { formaPagar("", "0"), formaPagar("", "0") }, "1", "ERRO FORMA(S) DE PAGAMENTO",
            "Informe as formas de pagamento e o valor pago." },
        { { formaPagar("Dinheiro", "150") }, "1", "ERRO FORMA DE PAGAMENTO",
            "Forma de pagamento (Dinheiro) inválida." },
        { { bancaria("05 - Transação Bancária", "150", "") }, "1", "ERRO CONTA BANCÁRIA",
            "A conta bancária deve ser preenchida." },
        { { semDocumento }, "1", "ERRO NR. DOC. BANCÁRIO", "Nr. doc bancário deve ser preenchida." },
        // A bank row of nothing paid is no debit (one of 0,00 went into the ledger).
        { { formaPagar("01 - Carteira Dinheiro", "150"), bancaria("05 - Transação Bancária", "0", "100") }, "1",
            "ERRO VALOR FORMA DE PAGAMENTO",
            "O valor da forma de pagamento (05 - Transação Bancária) é 0,00: nada sai do banco por ela.|Informe o "
            "valor pago por ela ou retire a linha." },
        { { formaPagar("04 - Cheque de Cliente pre-datado", "150") }, "1", "ERRO CHEQUE PRÉ-DATADO",
            "O cheque pré-datado deve ser informado." },
        { { chequeOutroValor }, "1", "ERRO CHEQUE PRÉ-DATADO",
            "O valor do cheque pré-datado é diferente|do valor pago.||Valor cheque pré-datado: 100,00|Valor pago: "
            "150,00" },
        { { chequeRepassado }, "1", "ERRO CHEQUE PRÉ-DATADO",
            "O cheque pré-datado nr. 000222 já foi baixado ou repassado." },
        { { formaPagar("", "0"), formaPagar("06 - PIX", "150"), formaPagar("", "0") }, "", "ERRO CONTA CAIXA",
            "A conta caixa deve ser preenchida" },
        { { formaPagar("06 - PIX", "150") }, "4242", "ERRO CONTA CAIXA", "A conta não foi encontrada." },
    };
    const QString antes = retrato();
    for (const Caso& c : casos) {
        PedidoBaixaPagar p = pedidoPagar(1, c.formas);
        p.contaCaixa = QString::fromLatin1(c.conta);
        // A single OK is enough because these refusals come before the confirmation question.
        mensagens().responder(RespOK);
        EXPECT_FALSE(Baixa_Duplicata_Pagar(p).dados) << c.texto;
        // Stops here when no box was shown, since last() on an empty list is undefined.
        ASSERT_FALSE(mensagens().registros().isEmpty());
        EXPECT_EQ(mensagens().registros().last().titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(mensagens().registros().last().texto, QString::fromUtf8(c.texto));
    }
    // Declining the question (the dialog cancelled) stores nothing either.
    mensagens().responder(RespNao);
    // The request itself is valid, so the answer Não is the only reason for nothing being stored.
    EXPECT_FALSE(Baixa_Duplicata_Pagar(pedidoPagar(1, { formaPagar("06 - PIX", "150") })).dados);
    // One comparison covers all the cases and the declined question; a write by any of them would
    // surface here.
    EXPECT_EQ(retrato(), antes);
}

// Nothing is paid negative: a payable of 100,00 with a discount of 150,00 and -50,00 in cash was stored as paid
// -50,00 ("A duplicata foi baixada com sucesso."). A discount above the value and its surcharges, and a form of a
// negative amount, are refused, each in its box; a discount up to what is owed still settles.
// The payable of 150,00 is edited to 120,00 on another workstation while the question is on the screen: the payment
// worked out for 150,00 is refused naming the change, nothing stored (it paid 150,00 for a payable of 120,00).
TEST_F(BaixaPagarTest, ValorMudadoEmOutraEstacaoNaPerguntaRecusado)
{
    duplicataPagar(1, "NF1", "150.00");
    // Declared outside the lambda but built inside it, so the second unit of work starts only
    // while the question is open, after the settlement has read 150,00.
    std::optional<UnidadeDeTrabalho> outra;
    trocarMensagens(
        std::make_unique<teste::MensagensComOutraEstacao>(QStringLiteral("Confirma a baixa da duplicata?"), [&] {
            outra.emplace();
            Executa_SQL_Comando(QStringLiteral("UPDATE DUP_PAG SET VALOR = 120 WHERE CHAVE_DUP_PAG = 1"), *outra);
            // The commit has to happen before the question is answered; until then the new value
            // would not be visible to the settlement.
            outra->commit();
        }));
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Baixa_Duplicata_Pagar(pedidoPagar(1, { formaPagar("01 - Carteira Dinheiro", "150") })).dados);
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("O valor da duplicata NF1 mudou de 150,00 para 120,00 em outra estação.|Nada foi baixado: "
                       "consulte a duplicata de novo."));
    // The value stays at the other workstation's 120,00: the refusal undoes nothing of that edit,
    // and the payable is still open.
    EXPECT_EQ(
        colunaPagar(1, "SITUACAO || ':' || VALOR || ':' || COALESCE(VALOR_PAGO, 0)"), QStringLiteral("A:120.00:0.00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DUP_PAG_TIPO_PGTO")), QStringLiteral("0"));
}

TEST_F(BaixaPagarTest, NenhumPagamentoNegativo)
{
    duplicataPagar(1, "NF1", "100.00");
    const QString antes = retrato();
    struct Caso {
        const char* acrescimos;
        const char* descontos;
        QList<FormaPagamentoPagar> formas;
        const char* titulo;
        const char* texto;
    };
    // In each case the forms equal value plus surcharges less discount, so the total agrees and
    // cannot hide the check under test: 100 - 150 = -50, 100 + 10 - 110,01 = -0,01, 150 - 50 =
    // 100, 100 + 10 = 110 and 100 - 10 = 90. The second case sets the limit at 110,00, surcharges
    // included, and passes it by one cent.
    const QList<Caso> casos {
        { "0", "150", { formaPagar("01 - Carteira Dinheiro", "-50") }, "ERRO DESCONTO",
            "O desconto (150,00) é maior que o valor a pagar do documento (100,00).|Nenhum pagamento pode ser "
            "negativo." },
        { "10", "110.01", { formaPagar("01 - Carteira Dinheiro", "-0.01") }, "ERRO DESCONTO",
            "O desconto (110,01) é maior que o valor a pagar do documento (110,00).|Nenhum pagamento pode ser "
            "negativo." },
        { "0", "0", { formaPagar("01 - Carteira Dinheiro", "150"), formaPagar("06 - PIX", "-50") },
            "ERRO VALOR FORMA DE PAGAMENTO",
            "O valor da forma de pagamento (06 - PIX) não pode ser negativo: -50,00." },
        // A negative discount is a surcharge no one typed (100,00 paid as 110,00), and the reverse.
        { "0", "-10", { formaPagar("01 - Carteira Dinheiro", "110") }, "ERRO DESCONTO",
            "Desconto não pode ser negativo" },
        { "-10", "0", { formaPagar("01 - Carteira Dinheiro", "90") }, "ERRO ACRÉSCIMO",
            "Acréscimo não pode ser negativo" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        PedidoBaixaPagar p = pedidoPagar(1, c.formas);
        p.acrescimos = Decimal::fromString(QString::fromLatin1(c.acrescimos));
        p.descontos = Decimal::fromString(QString::fromLatin1(c.descontos));
        mensagens().responder(RespOK);
        EXPECT_FALSE(Baixa_Duplicata_Pagar(p).dados);
        ASSERT_FALSE(mensagens().registros().isEmpty());
        EXPECT_EQ(mensagens().registros().last().titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(mensagens().registros().last().texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(retrato(), antes);
    }
    // The upper limit that is still accepted: a discount of 100,00 on 100,00 leaves 0,00 to pay,
    // and a cash row of zero is allowed here, unlike a bank row of zero.
    PedidoBaixaPagar inteiro = pedidoPagar(1, { formaPagar("01 - Carteira Dinheiro", "0") });
    inteiro.descontos = Decimal(100);
    ASSERT_TRUE(baixar(inteiro));
    EXPECT_EQ(colunaPagar(1, "VALOR_PAGO || ':' || DESCONTOS"), QStringLiteral("0.00:100.00"));
}

// A failure after any of the settlement's writes leaves every table as it was.
TEST_F(BaixaPagarTest, FalhaDepoisDeCadaEscritaNaoDeixaNada)
{
    duplicataPagar(1, "NF1", "150.00");
    // Created once, ahead of the triggers, because each trigger body refers to it by name.
    executarSql({ "CREATE EXCEPTION E_FALHA_PAGAR 'falha simulada'" });
    FormaPagamentoPagar cheque = formaPagar("04 - Cheque de Cliente pre-datado", "100");
    cheque.chequeCliente = 1;
    // 50,00 by bank and 100,00 by cheque make up the 150,00, and together they make one settlement
    // write to all four tables of the loop below.
    const QList<FormaPagamentoPagar> formas { bancaria("02 - Cheque Emitido", "50", "100"), cheque };
    const QString antes = retrato();
    // AFTER triggers fire once the row is written, so each round fails with that write already
    // made and relies on the rollback to remove it.
    for (const char* gatilho : { "DUP_PAG AFTER UPDATE", "MOV_BANC AFTER INSERT", "DUP_PAG_TIPO_PGTO AFTER INSERT",
             "CHEQ_PRE AFTER UPDATE" }) {
        const QByteArray criar
            = QByteArray("CREATE TRIGGER T_FALHA_PAGAR FOR ") + gatilho + " AS BEGIN EXCEPTION E_FALHA_PAGAR; END";
        executarSql({ criar.constData() });
        // The failure comes after the question, so Sim is needed to reach the writes and OK closes
        // the error box.
        mensagens().responder({ RespSim, RespOK });
        EXPECT_FALSE(Baixa_Duplicata_Pagar(pedidoPagar(1, formas)).dados) << gatilho;
        EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO BAIXAR CONTA(S) A PAGAR")) << gatilho;
        EXPECT_EQ(retrato(), antes) << gatilho;
        // Dropped in every round so that the name can be used again and only one table fails at a
        // time.
        executarSql({ "DROP TRIGGER T_FALHA_PAGAR" });
    }
    // The same request now goes through, which shows that the refusals above came from the
    // triggers and left the payable and the cheque usable.
    ASSERT_TRUE(baixar(pedidoPagar(1, formas)));
    // A second settlement of the same payable (a second click, a stale screen) is refused and adds nothing.
    const QString depois = retrato();
    mensagens().responder(RespOK);
    EXPECT_FALSE(Baixa_Duplicata_Pagar(pedidoPagar(1, { formaPagar("06 - PIX", "150") })).dados);
    EXPECT_EQ(retrato(), depois);
}

// Cancelling the settlement of each form brings the tables back to where they were before it; a movement the bank
// already compensated keeps its settlement.
TEST_F(BaixaPagarTest, CancelarBaixaDesfazTudo)
{
    FormaPagamentoPagar cheque = formaPagar("04 - Cheque de Cliente pre-datado", "100");
    cheque.chequeCliente = 1;
    const QList<FormaPagamentoPagar> formas { formaPagar("01 - Carteira Dinheiro", "100"),
        bancaria("02 - Cheque Emitido", "100", "100"), formaPagar("03 - Cheque de Cliente a Vista", "100"), cheque,
        bancaria("05 - Transação Bancária", "100", "200"), formaPagar("06 - PIX", "100") };
    int chave = 0;
    for (const FormaPagamentoPagar& f : formas) {
        ++chave;
        duplicataPagar(chave, QStringLiteral("NF%1").arg(chave).toLatin1().constData(), "100.00");
        // Taken after the payable is created and before it is settled, so it is the exact state
        // the cancellation must restore, cheque and bank balances included.
        const QString antes = retrato();
        ASSERT_TRUE(baixar(pedidoPagar(chave, { f }))) << f.forma.toStdString();
        mensagens().responder({ RespSim, RespOK });
        ASSERT_TRUE(Cancela_Baixa_Duplicata_Pagar(chave)) << f.forma.toStdString();
        EXPECT_EQ(retrato(), antes) << f.forma.toStdString();
        EXPECT_EQ(colunaPagar(chave, "CONTA_PLANO"), QStringLiteral("1")) << "the account of the settlement stays";
    }
    // `chave` is still 6, the payable whose settlement the last round cancelled, so this second
    // cancellation finds it open and is refused without a question.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Cancela_Baixa_Duplicata_Pagar(chave));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("A duplicata ainda não foi baixada. Impossível cancelar baixa."));

    // Payable 2 was settled and cancelled in the loop; settling it again also shows that a
    // cancelled one can be paid anew.
    ASSERT_TRUE(baixar(pedidoPagar(2, { bancaria("02 - Cheque Emitido", "100", "100") })));
    executarSql({ "UPDATE MOV_BANC SET SITUACAO = 'OK' WHERE NUMERO_CONTA = '100'" });
    // Taken after the movement is marked OK, so the final comparison measures the refused
    // cancellation alone.
    const QString compensada = retrato();
    mensagens().responder(RespOK);
    EXPECT_FALSE(Cancela_Baixa_Duplicata_Pagar(2));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("O movimento bancário desta baixa já foi compensado. Impossível cancelar baixa."));
    EXPECT_EQ(retrato(), compensada);
}

} // namespace
} // namespace pellurix
