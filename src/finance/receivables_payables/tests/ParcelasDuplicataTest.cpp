/*
 * Checks how one receivable is split into instalments, first as pure arithmetic and then against
 * the database. The first two tests call the value and due-date calculations directly with tables
 * of cases. The others share a fixture that inserts receivables, queues the answer to the message
 * about to appear, runs the split and compares a text snapshot of DUP_REC with what is expected.
 * Refusals are proved by that snapshot staying the same, and the dialog's field checks by the
 * field name and message title they give.
 */
#include "finance/receivables_payables/DialogoParcelas.h"
#include "finance/receivables_payables/ParcelamentoDuplicata.h"
#include "finance/receivables_payables/tests/ReceberTeste.h"
#include "shared/financeiro/Parcelamento.h"

namespace pellurix {
namespace {

// The instalments of the dialog's preview and of a split are the ones every other split of the program makes
// (the NF-e's and the order's): the remainder a unit at a time from the first instalment, at least a unit each.
TEST(ParcelasValorTest, MesmaRegraDeTodasAsParcelas)
{
    // The first `primeiras` instalments are worth `primeira` and the rest `parcela`. When the
    // division is exact, `primeiras` is 0 and both values are equal.
    struct Caso {
        const char* total;
        const char* entrada;
        int n;
        int casas;
        const char* parcela;
        const char* primeira;
        int primeiras;
        bool valida;
    };
    // The usual instalment is the quotient rounded to `casas` places, and the difference is spread
    // one unit each over the first ones. 100 in 6 gives 16.67, which makes 100.02, so two
    // instalments drop to 16.66; 100 in 3 gives 33.33, which makes 99.99, so one rises to 33.34.
    // For 0.02 in 3, 0.01 each makes 0.03 and the first would fall to zero, hence not valid.
    const Caso casos[] = {
        { "100", "0", 3, 2, "33.33", "33.34", 1, true },
        { "100", "0", 6, 2, "16.67", "16.66", 2, true },
        { "90", "30", 3, 2, "20.00", "20.00", 0, true },
        { "100", "0", 3, 3, "33.333", "33.334", 1, true },
        { "100", "0", 6, 4, "16.6667", "16.6666", 2, true },
        { "0.30", "0", 3, 2, "0.10", "0.10", 0, true },
        { "0.03", "0", 3, 2, "0.01", "0.01", 0, true },
        { "100", "99.97", 3, 2, "0.01", "0.01", 0, true },
        // The old preview put 0,55 + 15 x 0,63 here, and refused 0,35 in 10 (a first instalment of -0,01).
        { "10", "0", 16, 2, "0.63", "0.62", 8, true },
        { "0.35", "0", 10, 2, "0.04", "0.03", 5, true },
        { "1.30", "0", 20, 2, "0.07", "0.06", 10, true },
        { "0.02", "0", 3, 2, "0", "0", 0, false }, // less than a cent each
        { "100", "0", 0, 2, "0", "0", 0, false },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.total + std::string("/") + std::to_string(c.n));
        const Decimal total = Decimal::fromString(QString::fromLatin1(c.total));
        const Decimal entrada = Decimal::fromString(QString::fromLatin1(c.entrada));
        const ValorParcelas v = Calcula_Valor_Parcelas(total, entrada, c.n, c.casas);
        // The down payment comes off before the split, so 90 with 30 down is 60 in 3. The
        // comparison also covers the refused rows, where both functions must still agree on the
        // list.
        EXPECT_EQ(v.parcelas, DivideEmParcelas(total - entrada, c.n, c.casas));
        EXPECT_EQ(v.parcela, Decimal::fromString(QString::fromLatin1(c.parcela)));
        EXPECT_EQ(v.primeira, Decimal::fromString(QString::fromLatin1(c.primeira)));
        EXPECT_EQ(v.primeiras, c.primeiras);
        EXPECT_EQ(v.valida, c.valida);
    }
}

// "Vencer todo dia:" and "Vencer a cada:": the first due date, and the day stepped back where the month lacks it.
TEST(ParcelasValorTest, PrimeiroVencimento)
{
    struct Caso {
        bool todoDia;
        int vencer;
        QDate hoje;
        QDate esperado;
        int vencerDepois;
    };
    // A day still ahead stays in the current month, while today's own day moves to the next one. A
    // day the month lacks becomes its last day, so 40 in January gives 31. In the counted form, 7
    // March plus 30 days is 6 April.
    const Caso casos[] = {
        { true, 10, QDate(2024, 3, 10), QDate(2024, 4, 10), 10 }, // today: next month
        { true, 10, QDate(2024, 3, 9), QDate(2024, 3, 10), 10 },
        { true, 31, QDate(2024, 2, 10), QDate(2024, 2, 29), 29 }, // leap February
        { true, 31, QDate(2023, 2, 10), QDate(2023, 2, 28), 28 },
        { true, 31, QDate(2024, 4, 5), QDate(2024, 4, 30), 30 },
        { true, 10, QDate(2024, 12, 15), QDate(2025, 1, 10), 10 }, // December to January
        { true, 40, QDate(2024, 1, 5), QDate(2024, 1, 31), 31 },
        { false, 30, QDate(2024, 3, 7), QDate(2024, 4, 6), 30 },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.hoje.toString().toStdString());
        // The call writes the adjusted day back into its argument, so it needs a modifiable copy
        // of the constant case.
        int vencer = c.vencer;
        EXPECT_EQ(Calcula_Primeiro_Vencimento(c.todoDia, vencer, c.hoje), c.esperado);
        EXPECT_EQ(vencer, c.vencerDepois);
    }
}

// Fixture for the tests that go through the database or the message boxes. It adds a ready-made
// request and a one-string picture of the receivables to what the base sets up.
class ParcelasDuplicata : public teste::ReceberBase {
protected:
    // Fills the request as the dialog's text fields would, with a decimal comma and a day-first
    // date. The client and first due date are fixed, so a test that needs others changes the
    // returned object.
    static PedidoParcelamento pedidoParcelas(const char* total, const char* n, const char* base = "NP7")
    {
        return { QStringLiteral("0010 - JOAO"), QString::fromLatin1(total), QString::fromLatin1(n),
            QStringLiteral("10/04/2024"), QString::fromLatin1(base) };
    }
    QString parcelas()
    {
        // The inner ORDER BY keeps the text stable between calls, which the before-and-after
        // comparisons rely on. In SQL a NULL in one of the joined columns makes that row's text
        // NULL and LIST skips it, so these columns must be filled for a row to show up.
        return valor(QStringLiteral(
            "SELECT LIST(NUMERO_DUPLIC || ':' || VALOR || ':' || DATA_VENCIMENTO || ':' || CODIGO_PORTADOR || ':' "
            "|| SITUACAO || ':' || FORMA_PG || ':' || HISTORICO || ':' || NR_NF_OU_PEDIDO || ':' || DATA_EMISSAO, ' ') "
            "FROM (SELECT * FROM DUP_REC ORDER BY NUMERO_DUPLIC)"));
    }
};

// 100,00 in 3: NP7/01 to NP7/03 of 33,34 + 33,33 + 33,33, 30 days apart, the receivable replaced, an audit line.
TEST_F(ParcelasDuplicata, ParcelaEmTres)
{
    duplicata(1, "NP7", "100.00");
    // The answer has to be queued before the call, because the confirmation is asked inside it.
    mensagens().responder(RespSim);
    EXPECT_TRUE(Parcela_Duplicata_Receber(1, pedidoParcelas("100,00", "3")));
    // The question quotes the usual instalment, 33,33, not the first one, which takes the extra
    // cent.
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Deseja confirmar o cadastro de 3|parcelas, no valor de 33,33, vencendo todo dia 10?"));
    // The due dates advance by 30 days rather than by calendar month: 10 May plus 30 days is 9
    // June. Portador, client name, document number and issue date are the same on all three rows.
    EXPECT_EQ(parcelas(),
        QStringLiteral("NP7/01:33.34:2024-04-10:999:A:1:JOAO:123:2024-03-07 NP7/02:33.33:2024-05-10:999:A:1:JOAO:123:"
                       "2024-03-07 NP7/03:33.33:2024-06-09:999:A:1:JOAO:123:2024-03-07"));
    // 33.34 + 33.33 + 33.33 is exactly 100. Had the original row stayed beside its instalments,
    // the sum would be 200.
    EXPECT_EQ(valor(QStringLiteral("SELECT SUM(VALOR) FROM DUP_REC")), QStringLiteral("100"));
    // One audit row is expected for the whole split, not one per instalment. Only the start of its
    // text is compared.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUDITOR WHERE HISTORICO STARTING WITH ?"),
                  { QStringLiteral("PARCELOU DUPLICATA A RECEBER / NP7 EM 3 PARCELAS") }),
        QStringLiteral("1"));
}

// 10,00 in 16 is split as the NF-e splits it: eight of 0,62, then eight of 0,63; 0,35 in 10 is split too.
TEST_F(ParcelasDuplicata, ParcelasComoAsDaNFe)
{
    duplicata(1, "NP7", "10.00");
    mensagens().responder(RespSim);
    ASSERT_TRUE(Parcela_Duplicata_Receber(1, pedidoParcelas("10,00", "16")));
    QStringList esperado;
    for (const Decimal& v : DivideEmParcelas(Decimal(10), 16, 2))
        esperado << v.toString(2);
    // Pins the shared split to literal values first, so the database check below does not merely
    // compare the function with itself. 10 / 16 rounds to 0.63, which makes 10.08, and the eight
    // cents over come off the first eight.
    EXPECT_EQ(esperado.join(QLatin1Char(' ')),
        QStringLiteral("0.62 0.62 0.62 0.62 0.62 0.62 0.62 0.62 0.63 0.63 0.63 0.63 0.63 0.63 0.63 0.63"));
    // The order is by text, which follows the instalment order because the suffix has two digits:
    // NP7/02 sorts before NP7/10.
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(VALOR, ' ') FROM (SELECT VALOR FROM DUP_REC ORDER BY NUMERO_DUPLIC)")),
        esperado.join(QLatin1Char(' ')));

    // 0.035 rounds to 0.04 and ten of those make 0.40, so five cents come off the first five. The
    // NP7 rows are still in the table, which is why the query filters on the NP8/ prefix.
    duplicata(100, "NP8", "0.35");
    mensagens().responder(RespSim);
    ASSERT_TRUE(Parcela_Duplicata_Receber(100, pedidoParcelas("0,35", "10", "NP8")));
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(VALOR, ' ') FROM (SELECT VALOR FROM DUP_REC WHERE NUMERO_DUPLIC "
                                   "STARTING WITH 'NP8/' ORDER BY NUMERO_DUPLIC)")),
        QStringLiteral("0.03 0.03 0.03 0.03 0.03 0.04 0.04 0.04 0.04 0.04"));
}

// A settled or order-tied receivable is not split; an instalment number already held, or a refused question,
// writes nothing.
TEST_F(ParcelasDuplicata, RecusasNaoGravamNada)
{
    // The sale that receivable 3 is tied to through key 70. Its NR_PED_ORC_OS is the number the
    // refusal must quote.
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, STATUS, NR_PED_ORC_OS) VALUES (70, 'PED', "
                  "1, 'A', 'PED01-5')" });
    duplicata(1, "NP7", "100.00");
    duplicata(2, "Q1", "100.00");
    duplicata(3, "PED5/01", "100.00", 10, 70);
    // Takes the second number that a split of NP7 would need, and belongs to another client, so
    // the clash is on the number alone. NP7/01 is free, which shows that nothing is written before
    // the clash is found.
    duplicata(4, "NP7/02", "10.00", 11);
    executarSql({ "UPDATE DUP_REC SET SITUACAO = 'Q' WHERE ORDEM = 2" });
    // Taken once all the rows are in place, since each refusal is compared with this same picture.
    const QString antes = parcelas();
    struct Caso {
        qint64 ordem;
        const char* base;
        int resposta;
        const char* trecho;
    };
    // The first three are stopped by a message that is merely acknowledged. The last uses a free
    // base, so it gets as far as the confirmation and is stopped by the answer No.
    const Caso casos[] = {
        { 2, "Q1", RespOK, "Duplicata baixada não pode ser parcelada." },
        { 3, "PED5", RespOK, "Devido ao vínculo com pedido Nr.:PED01-5" },
        { 1, "NP7", RespOK, "Documento nr: NP7/02 já foi lançado!" },
        { 1, "NOVA", RespNao, "Deseja confirmar o cadastro de 3" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.trecho);
        mensagens().responder(c.resposta);
        EXPECT_FALSE(Parcela_Duplicata_Receber(c.ordem, pedidoParcelas("100,00", "3", c.base)));
        EXPECT_TRUE(mensagens().registros().last().texto.contains(QString::fromUtf8(c.trecho)))
            << mensagens().registros().last().texto.toStdString();
        EXPECT_EQ(parcelas(), antes);
    }
    // Without DPR_EDIT (and nobody authorising) nothing is asked or written.
    executarSql({ "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) VALUES (5, 'CAIXA', 1, 'N')" });
    sessao().iCodigoUsuario = 5;
    JanelasDialogos janelas;
    janelas.autorizacao = [](const QString&, const QString&, const QString&, bool, const Decimal*, int) { return false; };
    registrarJanelasDialogos(janelas);
    // The same request reached the confirmation in the last case above, so here only the missing
    // right can stop it.
    EXPECT_FALSE(Parcela_Duplicata_Receber(1, pedidoParcelas("100,00", "3", "NOVA")));
    EXPECT_EQ(parcelas(), antes);
}

// The instalments replace the receivable: they add up to its value and its client owes them. "10,00 in 2" of a
// 100,00 receivable made 5,00 + 5,00 (90,00 of debt gone, no word), another client typed moved the debt to him:
// both are refused, naming both values or both clients, and nothing is written.
TEST_F(ParcelasDuplicata, ParcelasMantemValorECliente)
{
    duplicata(1, "NP7", "100.00");
    const QString antes = parcelas();
    // Each case breaks one rule and keeps the other: the wrong totals come with the right client,
    // and the wrong client with the right total. The total of 100,01 shows that a single cent of
    // difference is enough to refuse.
    const struct {
        const char* cliente;
        const char* total;
        const char* titulo;
        const char* texto;
    } casos[] = {
        { "0010 - JOAO", "10,00", "ERRO VALOR TOTAL",
            "O valor total das parcelas (10,00) é diferente do valor do documento NP7 (100,00).|As parcelas substituem o "
            "documento: o total delas é o valor dele." },
        { "0010 - JOAO", "100,01", "ERRO VALOR TOTAL",
            "O valor total das parcelas (100,01) é diferente do valor do documento NP7 (100,00).|As parcelas substituem "
            "o documento: o total delas é o valor dele." },
        { "0011 - MARIA", "100,00", "ERRO NOME DO CLIENTE",
            "O cliente das parcelas (0011 - MARIA) é diferente do cliente do documento NP7 (0010 - JOAO).|As parcelas "
            "substituem o documento: quem as deve é o cliente dele." },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        PedidoParcelamento p = pedidoParcelas(c.total, "2");
        p.cliente = QString::fromLatin1(c.cliente);
        mensagens().responder(RespOK);
        EXPECT_FALSE(Parcela_Duplicata_Receber(1, p));
        // The expected texts hold accented letters in UTF-8, so they are decoded as such;
        // fromLatin1 would garble them and the comparison would fail.
        EXPECT_EQ(mensagens().registros().last().titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(mensagens().registros().last().texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(parcelas(), antes);
    }
}

// The dialog's OK: each field in its turn, with its message and title.
TEST_F(ParcelasDuplicata, ConfereCamposDoDialogo)
{
    struct Caso {
        PedidoParcelamento pedido;
        const char* campo;
        const char* titulo;
    };
    // Starts from a request that passes and lets the case spoil one field, so the reported field
    // can only be that one. The parameter is a plain function pointer, so the lambdas passed in
    // cannot capture anything.
    const auto com = [](void (*muda)(PedidoParcelamento&)) {
        PedidoParcelamento p { QStringLiteral("0010 - JOAO"), QStringLiteral("100,00"), QStringLiteral("3"),
            QStringLiteral("10/04/2024"), QStringLiteral("NP7") };
        muda(p);
        return p;
    };
    // A quantity must be a whole number above zero, so empty, "2x" and "0" all fail. A date mask
    // with only its slashes and a base of one space count as not filled in.
    const Caso casos[] = {
        { com([](PedidoParcelamento& p) { p.cliente.clear(); }), "Edit1", "ERRO NOME DO CLIENTE" },
        { com([](PedidoParcelamento& p) { p.total = QStringLiteral("0,00"); }), "Edit2", "ERRO VALOR TOTAL" },
        { com([](PedidoParcelamento& p) { p.quantidade.clear(); }), "Edit3", "ERRO QUANT. PARCELAS" },
        { com([](PedidoParcelamento& p) { p.quantidade = QStringLiteral("2x"); }), "Edit3", "ERRO QUANT. PARCELAS" },
        { com([](PedidoParcelamento& p) { p.quantidade = QStringLiteral("0"); }), "Edit3", "ERRO QUANT. PARCELAS" },
        { com([](PedidoParcelamento& p) { p.primeiroVencimento = QStringLiteral("  /  /    "); }), "Edit4",
            "ERRO DATA VENCIMENTO" },
        { com([](PedidoParcelamento& p) { p.base = QStringLiteral(" "); }), "C_NroBase", "ERRO NR. BASE DA PARCELA" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        mensagens().responder(RespOK);
        // The return value is the name of the field at fault, and an empty string means the
        // request may go on.
        EXPECT_EQ(Confere_Parcelamento_Duplicata(c.pedido), QString::fromLatin1(c.campo));
        EXPECT_EQ(mensagens().registros().last().titulo, QString::fromUtf8(c.titulo));
    }
    // The unspoiled request must pass, or the failures above would prove nothing about the field
    // each one changes.
    EXPECT_TRUE(Confere_Parcelamento_Duplicata(com([](PedidoParcelamento&) { })).isEmpty());
}

} // namespace
} // namespace pellurix
