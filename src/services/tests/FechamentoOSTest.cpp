/*
 * Checks the payment rules applied when a service order is closed: instalments built from the
 * dialog's answer, the total, average term, due dates and minimum value of the plan rows, and the
 * post-dated cheques. The fixture holds one document that its tests edit in place, so a step
 * inside a test starts from the rows and settings left by the step before it. Dialogs are replaced
 * by registered lambdas, and the answers to message boxes are queued before the call that will
 * show them. A refusal is recognised by the false or empty result, mostly together with the title
 * or text of the last message recorded.
 */
#include "services/FechamentoOS.h"

#include "finance/receivables_payables/DialogoParcelas.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

// Amounts are given as text so that 49.99 reaches Decimal without passing through a double.
Decimal fosDec(const char* texto)
{
    return Decimal::fromString(QString::fromLatin1(texto));
}

// GoogleTest builds a new fixture for each test, so `doc` starts empty apart from the date that
// SetUp gives it.
class FechamentoOS : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        hoje = plataforma::hoje();
        // Code 2 is the user the term and minimum value checks run under when they need a
        // registered employee.
        executarSql({ "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO, VENDEDOR) "
                      "VALUES (2, 'ANA', 1, 'N', 'S')" });
        doc.data = hoje;
    }
    void TearDown() override
    {
        // The registered lambdas outlive the test body, and one of them captures its locals by
        // reference; empty ones replace them so that no later test calls into a finished one.
        registrarDialogoParcelas({});
        registrarRegistroChequePre({});
        BancoTeste::TearDown();
    }
    void fosConfig(const char* chave, const char* valor)
    {
        ASSERT_TRUE(ConfigGrava(QString::fromLatin1(chave), QString::fromLatin1(valor), QStringLiteral("N")));
    }
    // The plan rows' values in grid order, as text with `casas` places, so that the comparison
    // also fixes the row count and the rounding.
    static QStringList valores(const DocumentoOS& d, int casas)
    {
        QStringList v;
        for (const PlanoOS& p : d.planos)
            v << p.valor.toString(casas);
        return v;
    }

    QDate hoje;
    DocumentoOS doc;
};

TEST_F(FechamentoOS, ParcelasGeradasPeloDialogo)
{
    const QDate fevereiro(hoje.year() + 1, 2, 10);
    // Each answer carries the number of instalments, the plan's code, the interval and, after the
    // asterisk, an optional first date and the down payment. 100.00 in three gives 3 x 33.33 =
    // 99.99, and the missing cent goes to the first row; with three places 10.000 gives 3.334
    // first for the same reason. A down payment of 10.00 becomes a row of its own and leaves 90.00
    // for two of 45.00. The TN answer with +31 turns 10 February into the last day of February and
    // then of March.
    const struct {
        const char* formatoMoeda;
        const char* total;
        QString resposta;
        QStringList esperados;
        QList<QDate> vencimentos;
    } casos[] = {
        { "0", "100.00", QStringLiteral("CN|4|000001+30^*%1-0").arg(hoje.toString(QStringLiteral("dd/MM/yyyy"))),
            { "25.00", "25.00", "25.00", "25.00" }, { hoje, hoje.addDays(30), hoje.addDays(60), hoje.addDays(90) } },
        { "0", "100.00", QStringLiteral("CN|3|000001+30^*-0"), { "33.34", "33.33", "33.33" }, {} },
        { "0", "100.00", QStringLiteral("CS|2|000001+30^000002*-10.00"), { "10.00", "45.00", "45.00" },
            { hoje, hoje, hoje.addDays(30) } },
        { "0", "90.00", QStringLiteral("TN|2|000001+31^*%1-0").arg(fevereiro.toString(QStringLiteral("dd/MM/yyyy"))),
            { "45.00", "45.00" },
            { QDate(fevereiro.year(), 2, fevereiro.daysInMonth()), QDate(fevereiro.year(), 3, 31) } },
        { "1", "10.000", QStringLiteral("CN|3|000001+30^*-0"), { "3.334", "3.333", "3.333" }, {} },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resposta.toStdString());
        fosConfig("Geral-Formato_Moeda_Monetaria", c.formatoMoeda);
        // Setting "1" works with three decimal places, "0" with two; the split is rounded to that
        // many.
        const int casas = *c.formatoMoeda == '1' ? 3 : 2;
        registrarDialogoParcelas([&](bool, const PreenchimentoParcelas& p) {
            EXPECT_EQ(p.valorEntrada, QStringLiteral("0,00"));
            return c.resposta;
        });
        // Agrees to the question that asks whether the instalments should be generated.
        mensagens().responder(RespSim);
        doc.planos = { PlanoOS { 1, QStringLiteral("A VISTA"), hoje, fosDec(c.total), false } };
        ASSERT_TRUE(Gerar_Parcelas_OS(doc, fosDec(c.total)));
        EXPECT_EQ(valores(doc, casas), c.esperados);
        // Only the case with a down payment has 10.00 in its first row, which takes the second
        // plan named in the answer.
        if (c.esperados.first() == QLatin1String("10.00")) {
            EXPECT_EQ(doc.planos.first().nomePlano, QStringLiteral("CHEQUE À VISTA")) << "the down payment's plan";
        }
        // A case with no due dates listed checks values only.
        for (int i = 0; i < c.vencimentos.size(); ++i)
            EXPECT_EQ(doc.planos.at(i).vencimento, c.vencimentos.at(i)) << i;
    }
    // Messages are not cleared inside the loop, so the question of the down payment case is still
    // on record here.
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Deseja gerar 2 parcelas, com 10,00 reais de entrada?")));

    // A plan that is not registered refuses before the user's rows go; "Não" changes nothing either.
    fosConfig("Geral-Formato_Moeda_Monetaria", "0");
    // A copy, because Gerar_Parcelas_OS replaces the rows of `doc` itself.
    const QList<PlanoOS> antes = doc.planos;
    registrarDialogoParcelas([](bool, const PreenchimentoParcelas&) { return QStringLiteral("CN|2|000777+30^*-0"); });
    // The question is accepted first; the OK then dismisses the refusal of plan 777.
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Gerar_Parcelas_OS(doc, Decimal(100)));
    mensagens().responder(RespNao);
    EXPECT_FALSE(Gerar_Parcelas_OS(doc, Decimal(100)));
    EXPECT_EQ(doc.planos.size(), antes.size());
    EXPECT_EQ(doc.planos.first().valor, antes.first().valor);
}

TEST_F(FechamentoOS, VerificacoesDosPlanosDePagamento)
{
    // The total: 50,00 + 50,00 is the net total of 100,00; 50,00 + 49,99 is not.
    doc.planos = { PlanoOS { 1, QStringLiteral("A VISTA"), hoje, fosDec("50.00"), false },
        PlanoOS { 1, QStringLiteral("A VISTA"), hoje, fosDec("50.00"), false } };
    EXPECT_TRUE(VerificaTotalPlanosPed(doc, Decimal(100)));
    // The sum is now 99.99: one cent of difference is enough to refuse.
    doc.planos[1].valor = fosDec("49.99");
    mensagens().responder(RespOK);
    EXPECT_FALSE(VerificaTotalPlanosPed(doc, Decimal(100)));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO TOTAL PLANO"));

    // The average term: 30 and 60 days from today are 45, whatever the values.
    doc.planos[0].vencimento = hoje.addDays(30);
    doc.planos[1].vencimento = hoje.addDays(60);
    // User 1 is held to the first limit and user 2 to the second; the 99 in the other column shows
    // that the wrong limit would have let the plan pass. An average of 45 passes a limit of 45 and
    // fails one of 44. A limit of 0 is a real limit, not the absence of one, so 45 days fail it.
    // Past the limit, user 1 is refused outright, while user 2 is first asked for a password.
    const struct {
        int usuario;
        const char* gerente;
        const char* vendedor;
        bool segue;
        bool pedeSenha;
    } casos[] = {
        { 1, "45", "0", true, false },
        { 1, "44", "99", false, false },
        { 2, "0", "45", true, false },
        { 2, "99", "44", false, true },
        { 1, "0", "0", false, false },
        { 2, "0", "0", false, true },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.usuario << " " << c.gerente << "/" << c.vendedor);
        sessao().iCodigoUsuario = c.usuario;
        fosConfig("Geral-Pzo_Med_Gerente", c.gerente);
        fosConfig("Geral-Pzo_Med_Vendedor", c.vendedor);
        // Emptied for each case, so that the count of entries below is that of this case alone.
        entradas().limpar();
        mensagens().limpar();
        // The password prompt is cancelled, which must end in the same refusal as having no way
        // round the limit.
        if (c.pedeSenha)
            entradas().cancelar();
        if (!c.segue)
            mensagens().responder(RespOK);
        EXPECT_EQ(VerificaPrazoMedioPed(doc, hoje), c.segue);
        EXPECT_EQ(entradas().registros().size(), c.pedeSenha ? 1 : 0);
        if (!c.segue) {
            EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO PRAZO MÉDIO"));
        }
    }
    // Both limits 0: a plan due today passes for anybody.
    doc.planos[0].vencimento = hoje;
    // The last case left both limits at 0 and user 2 in the session; an average of 0 days does not
    // exceed 0.
    doc.planos[1].vencimento = hoje;
    EXPECT_TRUE(VerificaPrazoMedioPed(doc, hoje));

    // A due date before the document's date, whichever row it is.
    int recusada = -2;
    // `recusada` begins at -2, which is no row's index, so the 1 read below can only come from the
    // check, and it is the zero-based position of the second row.
    doc.planos[1].vencimento = hoje.addDays(-1);
    mensagens().responder(RespOK);
    EXPECT_FALSE(VerificaPlanosPagamentoPed(doc, Decimal(100), &recusada));
    EXPECT_EQ(recusada, 1);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO PLANO DE PAGAMENTO"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Plano com vencimento incorreto .: A VISTA.")));

    // VALOR_MINIMO binds a registered employee only.
    doc.planos[1].vencimento = hoje;
    executarSql({ "UPDATE PLANOS_PG SET VALOR_MINIMO = 50 WHERE CODIGO_PLANO = 1" });
    // The minimum is 50 and 49.99 falls short of it. The rows still add up to 99.99, and user 99
    // passes all the same: comparing the sum with the total is left to VerificaTotalPlanosPed.
    sessao().iCodigoUsuario = 2;
    mensagens().responder(RespOK);
    EXPECT_FALSE(VerificaPlanosPagamentoPed(doc, fosDec("49.99")));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO VALOR MÍNIMO DO PLANO DE PAGAMENTO"));
    sessao().iCodigoUsuario = 99;
    EXPECT_TRUE(VerificaPlanosPagamentoPed(doc, fosDec("49.99")));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

TEST_F(FechamentoOS, PrimeiraLinhaEChequePreDatado)
{
    // Parts and services make 100 but the net is 90, so a proposed row of 90 shows that the
    // discount was taken into account.
    TotaisOS totais;
    totais.pecas = Decimal(80);
    totais.servicos = Decimal(20);
    totais.liquido = Decimal(90);
    ASSERT_TRUE(PropoePrimeiroPlanoOS(doc, totais, hoje));
    ASSERT_EQ(doc.planos.size(), 1);
    EXPECT_EQ(doc.planos.first().codigoPlano, 1);
    EXPECT_EQ(doc.planos.first().valor, Decimal(90)) << "the single row takes the net total";
    doc.planos << PlanoOS { 1, QStringLiteral("A VISTA"), hoje, Decimal(10), false };
    AplicaLiquidoAoPlanoUnico(doc, Decimal(70));
    EXPECT_EQ(doc.planos.first().valor, Decimal(90)) << "two rows are the user's";

    // The first callback stands for the cheque form and returns no cheque; the second stands for
    // the saving and returns a key.
    registrarRegistroChequePre({ [](const ChequePreDatado&) { return std::optional<ChequePreDatado>(); },
        [](const ChequePreDatado&, TDescTransacao&) { return qint64(0); } });
    const PlanoOS cheque { 5, QStringLiteral("CHEQUE PRÉ-DATADO"), hoje, Decimal(50), false };
    // With 0 as first argument nothing is asked. The result is an empty list, meaning that there
    // is no cheque to register, whereas an empty optional means that the plan was refused.
    const auto semPergunta = ValidaChequePrePed(0, ClienteOS {}, cheque, QStringLiteral("OS01-1"));
    ASSERT_TRUE(semPergunta.has_value());
    EXPECT_TRUE(semPergunta->isEmpty());
    EXPECT_TRUE(ValidaChequePrePed(7, ClienteOS {}, doc.planos.first(), {}).has_value()) << "a plan without cheques";
    EXPECT_TRUE(mensagens().registros().isEmpty());
    // "Não" to entering the cheque, then OK on the message saying that it is mandatory.
    mensagens().responder({ RespNao, RespOK });
    EXPECT_FALSE(ValidaChequePrePed(7, ClienteOS {}, cheque, QStringLiteral("OS01-1")).has_value());
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Lançamento do cheque pré-datado obrigatório."));
    // A cheque typed for less than its plan row: the order is not closed on it.
    registrarRegistroChequePre({ [](const ChequePreDatado& c) {
                                    ChequePreDatado digitado = c;
                                    // 40 typed against a row of 50: the cheques must cover the
                                    // value received, so the count of 1 of 1 does not save it.
                                    digitado.valor = Decimal(40);
                                    return std::optional(digitado);
                                },
        [](const ChequePreDatado&, TDescTransacao&) { return qint64(0); } });
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(ValidaChequePrePed(7, ClienteOS {}, cheque, QStringLiteral("OS01-1")).has_value());
    EXPECT_TRUE(mensagens().registros().last().texto.startsWith(
        QStringLiteral("Foram lançados 1 de 1 cheque(s) pré-datado(s), somando 40,00, e o valor recebido é 50,00.")));
}

} // namespace
} // namespace pellurix
