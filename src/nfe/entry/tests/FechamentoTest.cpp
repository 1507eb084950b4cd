/*
 * Checks the money side of closing an entry NF: net total, discounts, item IPI, instalment series,
 * and who may grant a discount or a longer term. CalculaFechamentoFormNF turns items and typed
 * totals into a net total and keeps an automatic cash row in nota.planos; GeraParcelasNF replaces
 * those rows with a series, and VerificaTotalPlanosNF compares their sum with the net total. The
 * tests share one fixed date, the session user, the settings and a queue of message replies, so a
 * reply is queued before the call that shows its message. Dialogs, look-ups and logon windows are
 * replaced by lambdas or prepared answers.
 */
#include "finance/receivables_payables/DialogoParcelas.h"
#include "nfe/entry/FechamentoNF.h"
#include "nfe/entry/PlanosFechamentoNF.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/seguranca/JanelasAcesso.h"

#include <vector>

namespace pellurix::nfe {
namespace {

// Fixture for the closing tests. The business functions get the date as an argument, so passing
// hoje keeps due dates and average terms independent of the day the tests run.
class Fechamento : public BaseEntradaNF {
protected:
    const QDate hoje { 2025, 2, 10 };

    void TearDown() override
    {
        // PrazoMedioPorTipoDeUsuario installs a logon lambda that captures its locals by
        // reference. Clearing it here, even after a failed assertion, keeps a later test from
        // calling into variables that no longer exist.
        definirJanelaLogon(nullptr);
        BaseEntradaNF::TearDown();
    }
    // Builds one item per amount, each with quantity 1, so the unit price passed to item() is also
    // the item's total. notaCom({ "600", "400" }) is therefore an NF with 1000 of goods.
    NotaEntrada notaCom(std::initializer_list<const char*> totais)
    {
        NotaEntrada nota;
        for (const char* total : totais)
            nota.itens << item("P1", "5,102", "1", total);
        return nota;
    }
};

TEST_F(Fechamento, TotaisDescontosEPlanoEmDinheiro)
{
    // Goods of 1000 less 10 % (100) plus freight of 50 give the subtotal 950; the fixed discount
    // of 20 comes off after it, leaving 930. The INSS retention of 30 lowers valorLiqRet to 900
    // but neither the net total nor the cash plan. Both discounts add up to 120, which is 0.12 of
    // the 1000 of goods, so TotDescPercent returns a fraction and not 12.
    NotaEntrada nota = notaCom({ "600", "400" });
    nota.totais.descPerc = d("10");
    nota.totais.indicePagadorFrete = 1;
    nota.st.frete = d("50");
    nota.totais.descVr = d("20");
    nota.totais.retINSS = d("30");
    EXPECT_EQ(CalculaFechamentoFormNF(nota, hoje), d("930"));
    EXPECT_TRUE(nota.totais.freteHabilitado);
    EXPECT_EQ(nota.totalProdutos, d("1000"));
    EXPECT_EQ(nota.totais.subTotal, d("950"));
    EXPECT_EQ(nota.totais.valorLiqRet, d("900"));
    EXPECT_EQ(TotDescontoNF(nota), d("120"));
    EXPECT_EQ(TotDescPercent(nota), d("0.12"));
    ASSERT_EQ(nota.planos.size(), 1);
    EXPECT_EQ(nota.planos[0].CodigoPlano, 1);
    EXPECT_EQ(nota.planos[0].NomePlano, QStringLiteral("A VISTA"));
    EXPECT_EQ(nota.planos[0].Valor, d("930"));
    EXPECT_EQ(nota.planos[0].Vencimento, hoje);

    // The cash plan follows the net total until another plan is chosen; never for a loaded NF.
    nota.totais.descVr = d("0");
    CalculaFechamentoFormNF(nota, hoje);
    EXPECT_EQ(nota.planos[0].Valor, d("950"));
    nota.planos[0].CodigoPlano = 2;
    // The net total falls to 940 here, yet row 0 stays at 950: with code 2 the row belongs to the
    // user and the recalculation leaves its value alone.
    nota.totais.descVr = d("10");
    CalculaFechamentoFormNF(nota, hoje);
    EXPECT_EQ(nota.planos[0].Valor, d("950"));
    NotaEntrada carregada = notaCom({ "10" });
    carregada.bDocumentoRecuperado = true;
    CalculaFechamentoFormNF(carregada, hoje);
    EXPECT_TRUE(carregada.planos.isEmpty());

    // The net total is typed only on an entry NF from abroad, and kept while above 0.
    NotaEntrada exterior = notaCom({ "100" });
    exterior.cab.operacaoIndice = 0;
    exterior.cab.estado = QStringLiteral("EX");
    // The items alone would close at 100; the typed 123.45 wins because operacaoIndice is 0 and
    // the state is EX.
    exterior.totais.totalLiq = d("123.45");
    EXPECT_EQ(CalculaFechamentoFormNF(exterior, hoje), d("123.45"));
    EXPECT_TRUE(exterior.totais.totalLiqHabilitado);
}

// The freight enters the IPI base: 10 of freight over two equal items adds 5 to each, so each pays
// 10 % of 105, or 10.50, and the NF 21. The subtotal is then 200 + 10 + 21 = 231. Without the
// freight share the IPI would be 20.
TEST_F(Fechamento, IPIComRateioDoFreteETruncamento)
{
    NotaEntrada nota = notaCom({ "100", "100" });
    for (ItemNF& i : nota.itens)
        i.ALIQUOTA_IPI = d("10");
    nota.st.frete = d("10");
    CalculaFechamentoFormNF(nota, hoje);
    EXPECT_EQ(nota.st.ipi, d("21"));
    EXPECT_EQ(nota.totais.subTotal, d("231"));

    // Each item's IPI in cents, half up, as the item of the NF-e carries it.
    NotaEntrada meio = notaCom({ "105.05" });
    // 10 % of 105.05 is 10.505, exactly half a cent, so it tells the two modes apart: 10.51 by
    // default and 10.50 once the setting is "T".
    meio.itens[0].ALIQUOTA_IPI = d("10");
    EXPECT_EQ(Total_IPI_Itens(meio), d("10.51"));
    ConfigGrava(QStringLiteral("NFE_ARRED_TRUNC_IPI"), QStringLiteral("T"), QStringLiteral("N"));
    EXPECT_EQ(Total_IPI_Itens(meio), d("10.50"));
    EXPECT_EQ(Total_IPI_Itens(NotaEntrada {}), d("0"));
}

// The net total, the automatic plan and the check made on saving have to round alike. A difference
// of one cent between them would make VerificaTotalPlanosNF refuse a plan that the closing itself
// produced.
TEST_F(Fechamento, LiquidoEPlanoAutomaticoNoMesmoArredondamento)
{
    struct Caso {
        const char* nome;
        std::vector<const char*> itens;
        const char* ipi;
        const char* frete;
        const char* descPerc;
        const char* esperadoIPI;
        const char* liquido; // net total and the automatic cash plan
    };
    // First case: 5 % of 10.10 is 0.505, carried as 0.51, so the net is 10.61. Second: 7.5 % of
    // 75.00 is 5.625, which leaves 69.375, and the net expected is 69.37, not 69.38. Third: each
    // item pays 10 % of 10.3333, cut to cents as 1.03, so the IPI is 3.09 and the net 30 + 1 +
    // 3.09 = 34.09; 10 % taken once over 31.00 would give 3.10.
    const Caso casos[] = {
        { "10,10 com 5% de IPI", { "10.10" }, "5", "0", "0", "0.51", "10.61" },
        { "3 x 25,00 com 7,5%", { "75.00" }, "0", "0", "7.5", "0", "69.37" },
        // Each item's IPI over its own share of the freight, in cents: 1,03 + 1,03 + 1,03.
        { "3 x 10,00 com IPI e frete", { "10.00", "10.00", "10.00" }, "10", "1.00", "0", "3.09", "34.09" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        NotaEntrada nota;
        for (const char* total : c.itens) {
            nota.itens << item("P1", "5,102", "1", total);
            nota.itens.last().ALIQUOTA_IPI = d(c.ipi);
        }
        nota.totais.indicePagadorFrete = 1;
        nota.st.frete = d(c.frete);
        nota.totais.descPerc = d(c.descPerc);
        EXPECT_EQ(CalculaFechamentoFormNF(nota, hoje), d(c.liquido));
        EXPECT_EQ(nota.st.ipi, d(c.esperadoIPI));
        ASSERT_EQ(nota.planos.size(), 1);
        EXPECT_EQ(nota.planos[0].Valor, d(c.liquido));
        EXPECT_TRUE(VerificaTotalPlanosNF(nota)) << "the plan the closing made is the plan the save accepts";
        // The closing also writes VR_IPI back to each item. Summing those values proves that the
        // total is made of the rounded item amounts, so the items and the NF cannot disagree by a
        // cent.
        Decimal ipis;
        for (const ItemNF& i : nota.itens)
            ipis += i.VR_IPI;
        EXPECT_EQ(ipis, nota.st.ipi);
    }
}

// The dialog answers with one string, cut at its separators: mode, count, plan code up to "+",
// days up to "^", plan of the down payment up to "*", first due date up to "-", then the down
// payment. A mode that starts with T means a fixed day of the month, so 31 is then a day number
// and not an interval.
TEST_F(Fechamento, RespostaDoDialogoDeParcelas)
{
    const auto r = Le_Resposta_Parcelas(QStringLiteral("TS|3|000005+31^1*01/02/2025-10.5"), hoje);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->todoDia);
    EXPECT_EQ(r->quantidade, 3);
    EXPECT_EQ(r->plano, 5);
    EXPECT_EQ(r->dias, 31);
    EXPECT_EQ(r->planoEntrada, 1);
    EXPECT_EQ(r->inicio, QDate(2025, 2, 1));
    EXPECT_EQ(r->entrada, d("10.5"));
    EXPECT_EQ(Pergunta_Gerar_Parcelas(*r), t("Deseja gerar 3 parcelas, com 10,50 reais de entrada?"));
    // The amount is read both with a decimal point (10.5) and in the Brazilian form, where
    // 1.234,56 is 1234.56. An unreadable date such as "xx" falls back to the date passed in.
    EXPECT_EQ(Le_Resposta_Parcelas(QStringLiteral("CN|2|000005+30^*xx-1.234,56"), hoje)->entrada, d("1234.56"));
    EXPECT_EQ(Le_Resposta_Parcelas(QStringLiteral("CN|2|000005+30^*xx-0"), hoje)->inicio, hoje);
    // An empty string, which is what a cancelled dialog returns, and a count of zero both give an
    // empty optional, so a caller has to test the result before using it.
    EXPECT_FALSE(Le_Resposta_Parcelas(QString(), hoje));
    EXPECT_FALSE(Le_Resposta_Parcelas(QStringLiteral("CN|0|000005+30^*01/02/2025-0"), hoje));
}

TEST_F(Fechamento, ParcelasDiferencaNaPrimeiraEVencimentos)
{
    NotaEntrada nota;
    nota.totais.totalLiq = d("100");
    nota.cab.dataEmissao = hoje;
    RespostaParcelasNF r;
    r.quantidade = 3;
    r.plano = 2;
    r.dias = 30;
    r.inicio = QDate(2025, 3, 12);
    // 100 over 3 is 33.33 each, 99.99 in all, and the missing cent goes to the first instalment.
    // In interval mode the due dates step 30 days from the first: 12/03, 11/04 and 11/05.
    ASSERT_TRUE(GeraParcelasNF(nota, r, hoje));
    ASSERT_EQ(nota.planos.size(), 3);
    EXPECT_EQ(nota.planos[0].Valor, d("33.34"));
    EXPECT_EQ(nota.planos[1].Valor, d("33.33"));
    EXPECT_EQ(nota.planos[2].Valor, d("33.33"));
    EXPECT_EQ(nota.planos[2].Vencimento, QDate(2025, 5, 11));
    EXPECT_TRUE(nota.bPlanoAlterado);
    EXPECT_TRUE(VerificaTotalPlanosNF(nota));

    // A first due date before the emission: N days after the emission.
    r.inicio = QDate(2025, 1, 1);
    // The emission is 10/02/2025 and r.dias is 30, so the first due date becomes 12/03/2025
    // instead of the earlier 01/01.
    GeraParcelasNF(nota, r, hoje);
    EXPECT_EQ(nota.planos[0].Vencimento, QDate(2025, 3, 12));

    // Day 31 of every month from February: the month's last day; a date before today moves on.
    r.todoDia = true;
    r.dias = 31;
    r.inicio = QDate(2025, 2, 20);
    // The down payment takes a row of its own in front of the series, so three instalments make
    // four rows, and only the remaining 90 is divided, 30 each.
    r.entrada = d("10");
    r.planoEntrada = 1;
    GeraParcelasNF(nota, r, QDate(2025, 2, 1));
    ASSERT_EQ(nota.planos.size(), 4);
    EXPECT_EQ(nota.planos[0].Valor, d("10"));
    EXPECT_EQ(nota.planos[1].Vencimento, QDate(2025, 2, 28));
    EXPECT_EQ(nota.planos[2].Vencimento, QDate(2025, 3, 31));
    EXPECT_EQ(nota.planos[3].Vencimento, QDate(2025, 4, 30));
    EXPECT_EQ(nota.planos[1].Valor, d("30"));
    // With today at 01/03 the due date of 28/02 is already past, so the whole series moves one
    // month: 31/03, 30/04 and 31/05. The day returns to 31 wherever the month has one; it does not
    // stick at the shortened 28 or 30.
    GeraParcelasNF(nota, r, QDate(2025, 3, 1));
    EXPECT_EQ(nota.planos[1].Vencimento, QDate(2025, 3, 31));
    EXPECT_EQ(nota.planos[3].Vencimento, QDate(2025, 5, 31));

    // An unknown plan: its message, and the grid stays emptied.
    r.plano = 999;
    mensagens().responder(RespOK);
    EXPECT_FALSE(GeraParcelasNF(nota, r, hoje));
    // The four rows of the series before are gone although the call failed. A refusal for the
    // amount behaves differently and keeps the rows, as the next test shows.
    EXPECT_TRUE(nota.planos.isEmpty());
}

// Each instalment is rounded first, and the difference from the net is then spread one cent at a
// time from the first row on. For 100 in 6, 16.67 each makes 100.02, so the first two rows give
// back a cent. For 100.01 with 0.01 down, 33.33 each makes 99.99 of the remaining 100, so the
// first instalment gains one.
TEST_F(Fechamento, ParcelasComORestoCentavoACentavoComoEmTodoOSistema)
{
    struct Caso {
        const char* liquido;
        const char* entrada;
        int quantidade;
        std::vector<const char*> esperado; // empty: refused, the grid kept
    };
    const Caso casos[] = {
        // 0,035 each rounds to 0,04: the five cents too many come back from the first five.
        { "0.35", "0", 10, { "0.03", "0.03", "0.03", "0.03", "0.03", "0.04", "0.04", "0.04", "0.04", "0.04" } },
        { "100", "0", 6, { "16.66", "16.66", "16.67", "16.67", "16.67", "16.67" } },
        { "100.01", "0.01", 3, { "0.01", "33.34", "33.33", "33.33" } },
        { "0.05", "0", 10, {} }, // less than a cent each
        { "10", "10", 2, {} }, // nothing left after the down payment
        { "10", "12", 2, {} }, // a down payment above the net would leave negative instalments
    };
    for (const Caso& c : casos) {
        NotaEntrada nota;
        nota.totais.totalLiq = d(c.liquido);
        nota.cab.dataEmissao = hoje;
        // The grid starts with one cash row, so the test can tell a refusal, which leaves that
        // row, from a success, which replaces it with the expected series.
        nota.planos << PlanoNF { 1, QStringLiteral("A VISTA"), hoje, d(c.liquido) };
        RespostaParcelasNF r;
        r.quantidade = c.quantidade;
        r.plano = 2;
        r.dias = 30;
        r.inicio = hoje;
        r.entrada = d(c.entrada);
        r.planoEntrada = 1;
        if (c.esperado.empty()) {
            mensagens().responder(RespOK);
            EXPECT_FALSE(GeraParcelasNF(nota, r, hoje)) << c.liquido;
            EXPECT_TRUE(mensagens().exibiu(QStringLiteral("cada parcela tem que ser de pelo menos R$ 0,01")));
            ASSERT_EQ(nota.planos.size(), 1) << "the grid is kept";
            continue;
        }
        ASSERT_TRUE(GeraParcelasNF(nota, r, hoje)) << c.liquido;
        ASSERT_EQ(nota.planos.size(), qsizetype(c.esperado.size())) << c.liquido;
        for (qsizetype i = 0; i < nota.planos.size(); ++i)
            EXPECT_EQ(nota.planos[i].Valor, d(c.esperado[size_t(i)])) << c.liquido << " parcela " << i;
        EXPECT_TRUE(VerificaTotalPlanosNF(nota)) << c.liquido;
    }
}

TEST_F(Fechamento, TotalDosPlanosContraOLiquido)
{
    NotaEntrada nota;
    nota.totais.totalLiq = d("100");
    nota.planos = { PlanoNF { 1, {}, hoje, d("50") }, PlanoNF { 2, {}, hoje, d("50") } };
    EXPECT_TRUE(VerificaTotalPlanosNF(nota));
    // One cent of difference is enough for a refusal: 50 + 49.99 is 99.99 against a net of 100.
    nota.planos[1].Valor = d("49.99");
    mensagens().responder(RespOK);
    EXPECT_FALSE(VerificaTotalPlanosNF(nota));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ERRO TOTAL DO PLANO DE PAGAMENTO")));
}

// User 51 falls under the 30-day limit and user 52 under the 60-day one, chosen by STATUS_USUARIO.
// Both plan rows fall due in 31 days, so the average of 31 passes the first limit by a single day
// and stays inside the second. Over the limit, the principal user's logon decides.
TEST_F(Fechamento, PrazoMedioPorTipoDeUsuario)
{
    executarSql({ "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) VALUES (51, 'VENDEDOR', 1, 'N')",
        "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) VALUES (52, 'GERENTE', 1, 'P')" });
    ConfigGrava(QStringLiteral("Geral-Pzo_Med_Vendedor"), QStringLiteral("30"), QStringLiteral("N"));
    ConfigGrava(QStringLiteral("Geral-Pzo_Med_Gerente"), QStringLiteral("60"), QStringLiteral("N"));
    NotaEntrada nota;
    nota.planos = { PlanoNF { 2, {}, hoje.addDays(31), d("50") }, PlanoNF { 2, {}, hoje.addDays(31), d("50") } };
    EXPECT_EQ(PrazoMedioNF(nota, hoje), d("31"));
    EXPECT_EQ(PrazoMedioNF(NotaEntrada {}, hoje), d("0"));

    QStringList logons;
    bool aceita = false;
    // Stands in for the logon window. It returns aceita, captured by reference, so flipping that
    // variable lets the same lambda first refuse and then accept.
    definirJanelaLogon([&](const QString& prompt, bool principal, bool) {
        logons << prompt;
        EXPECT_TRUE(principal);
        return aceita;
    });
    sessao().iCodigoUsuario = 51;
    // A refused logon shows two messages and an accepted one just one, hence the different number
    // of replies queued for the two calls.
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(VerificaPrazoMedioNF(nota, hoje));
    EXPECT_EQ(logons, QStringList { t("Senha do usuário principal do sistema : ") });
    EXPECT_TRUE(mensagens().exibiu(t("não são do usuário principal")));
    aceita = true;
    mensagens().responder(RespOK);
    EXPECT_TRUE(VerificaPrazoMedioNF(nota, hoje));

    sessao().iCodigoUsuario = 52; // within the manager's 60 days
    EXPECT_TRUE(VerificaPrazoMedioNF(nota, hoje));
    // A limit that is not a number is neither ignored nor taken as zero: the check refuses and
    // quotes the setting as it was typed.
    ConfigGrava(QStringLiteral("Geral-Pzo_Med_Gerente"), QStringLiteral("trinta"), QStringLiteral("N"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(VerificaPrazoMedioNF(nota, hoje));
    EXPECT_TRUE(mensagens().exibiu(t("ao gerente |de sistema é de trinta dias")));

    // No employee row: refused with the reason.
    sessao().iCodigoUsuario = 9999;
    mensagens().responder(RespOK);
    EXPECT_FALSE(VerificaPrazoMedioNF(nota, hoje));
    EXPECT_TRUE(mensagens().exibiu(t("não está cadastrado entre os funcionários")));
}

// Every user but a principal one is held to his discount limit on each plan, whatever his status says: a user the
// employee register just made (no status, no limit) gives no discount without somebody's authorisation.
TEST_F(Fechamento, DescontoDeUsuarioSemStatusPedeAutorizacao)
{
    executarSql({ "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL) VALUES (53, 'NOVATO', 1)" });
    NotaEntrada nota = notaCom({ "100" });
    // 10 off 100 is a 10 % discount, and user 53 has no limit set, so the plan needs authorisation
    // under DESC_MAIOR.
    nota.totais.descVr = d("10");
    CalculaFechamentoFormNF(nota, hoje);
    ASSERT_EQ(nota.planos.size(), 1);
    QStringList pedidas;
    JanelasDialogos janelas;
    janelas.autorizacao = [&](const QString&, const QString& acao, const QString&, bool, const Decimal*, int) {
        pedidas << acao;
        return false;
    };
    // The windows in place before are kept and put back at the end, because this lambda refers to
    // the local pedidas. Use EXPECT and not ASSERT between the two registrations: a fatal failure
    // would return before the windows are restored.
    const JanelasDialogos anteriores = registrarJanelasDialogos(janelas);
    sessao().iCodigoUsuario = 53;
    EXPECT_FALSE(VerificaPlanosPagamentoNF(nota)) << "10 % given by a user without a limit";
    EXPECT_EQ(pedidas, QStringList { QStringLiteral("DESC_MAIOR") });

    sessao().iCodigoUsuario = 1;
    EXPECT_TRUE(VerificaPlanosPagamentoNF(nota)) << "a principal user gives any";
    EXPECT_EQ(pedidas.size(), 1);
    registrarJanelasDialogos(anteriores);
}

TEST_F(Fechamento, PlanosBloqueadosPorParcelaQuitada)
{
    NotaEntrada nota;
    EXPECT_TRUE(PodeAlterarPlanos(nota));
    nota.bPlanoBloqueado = true;
    nota.planos << PlanoNF { 7, QStringLiteral("CREDIÁRIO"), hoje, d("10") };
    // Each way of changing the grid has to be stopped by bPlanoBloqueado by itself, and each shows
    // its own message, so one reply is queued per attempt. A new function that edits the plans
    // belongs in this list.
    for (const auto& tentativa : { std::function<bool()>([&] { return PodeAlterarPlanos(nota); }),
             std::function<bool()>([&] { return B_Excluir_planoClick(nota, 0); }),
             std::function<bool()>([&] { return PesquisaPlanoClick(nota, -1, hoje); }),
             std::function<bool()>([&] { return Codigo_Plano_Digitado(nota, 0, QStringLiteral("1"), hoje); }),
             std::function<bool()>([&] { return B_Gerar_parcelaClick(nota, hoje); }) }) {
        mensagens().responder(RespOK);
        EXPECT_FALSE(tentativa());
    }
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Contas a Receber Quitado.")));
    EXPECT_EQ(nota.planos.size(), 1);
    EXPECT_FALSE(nota.bPlanoAlterado);
}

// The grid of the closing page: a plan from the look-up, a typed code (known, unknown, empty with the
// look-up), a row deleted, and a series from the instalment dialog after its question.
TEST_F(Fechamento, GradeDePlanos)
{
    NotaEntrada nota = notaCom({ "100" });
    CalculaFechamentoFormNF(nota, hoje);
    consultas().escolher({ { QStringLiteral("TabPlanos_PgConsCODIGO_PLANO"), 6 } });
    // Index -1 appends a row instead of replacing one. The new row comes with 100 although the
    // cash row already holds 100, so choosing a plan does not share out the net total; the sum is
    // left to VerificaTotalPlanosNF.
    ASSERT_TRUE(PesquisaPlanoClick(nota, -1, hoje));
    ASSERT_EQ(nota.planos.size(), 2);
    EXPECT_EQ(nota.planos[1].NomePlano, QStringLiteral("PIX"));
    EXPECT_EQ(nota.planos[1].Valor, d("100"));
    EXPECT_TRUE(nota.bPlanoAlterado);

    EXPECT_TRUE(Codigo_Plano_Digitado(nota, 2, QStringLiteral("4"), hoje)); // the empty row past the last
    EXPECT_EQ(nota.planos[2].NomePlano, t("CARTÃO DE CRÉDITO"));
    // A code that is not found blanks the row but does not remove it: code 0, value zero, still at
    // index 2. An empty code opens the look-up, and cancelling that leaves the row without a due
    // date.
    EXPECT_FALSE(Codigo_Plano_Digitado(nota, 2, QStringLiteral("999"), hoje));
    EXPECT_EQ(nota.planos[2].CodigoPlano, 0);
    EXPECT_TRUE(nota.planos[2].Valor.isZero());
    consultas().cancelar();
    EXPECT_FALSE(Codigo_Plano_Digitado(nota, 2, QString(), hoje));
    EXPECT_FALSE(nota.planos[2].Vencimento.isValid());
    // Row 2 goes before row 0 because a deletion shifts the rows after it. Only the PIX row (code
    // 6) is left, and index 5, past the end, just returns false.
    EXPECT_TRUE(B_Excluir_planoClick(nota, 2));
    EXPECT_TRUE(B_Excluir_planoClick(nota, 0));
    EXPECT_FALSE(B_Excluir_planoClick(nota, 5));
    ASSERT_EQ(nota.planos.size(), 1);
    EXPECT_EQ(nota.planos[0].CodigoPlano, 6);

    // The dialog sees the net total; "Não" to the question keeps the grid, "Sim" puts the series in.
    PreenchimentoParcelas visto;
    // The answer asks for three instalments on day 31 with no down payment. Plan 1 is named for
    // the down payment, but with an amount of 0.00 it gets no row, so the series has three rows:
    // 33.34, 33.33 and 33.33, the second due on 31/03.
    registrarDialogoParcelas([&](bool, const PreenchimentoParcelas& p) {
        visto = p;
        return QStringLiteral("TN|3|000007+31^000001*10/02/2025-0.00");
    });
    mensagens().responder(RespNao);
    EXPECT_FALSE(B_Gerar_parcelaClick(nota, hoje));
    EXPECT_EQ(visto.total, QStringLiteral("100,00"));
    EXPECT_EQ(nota.planos.size(), 1);
    mensagens().responder(RespSim);
    EXPECT_TRUE(B_Gerar_parcelaClick(nota, hoje));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Deseja gerar 3 parcelas?")));
    ASSERT_EQ(nota.planos.size(), 3);
    EXPECT_EQ(nota.planos[0].Valor, d("33.34"));
    EXPECT_EQ(nota.planos[1].Vencimento, QDate(2025, 3, 31));
    registrarDialogoParcelas([](bool, const PreenchimentoParcelas&) { return QString(); }); // cancelled
    EXPECT_FALSE(B_Gerar_parcelaClick(nota, hoje));
    EXPECT_EQ(nota.planos.size(), 3);
    registrarDialogoParcelas({});
}

} // namespace
} // namespace pellurix::nfe
