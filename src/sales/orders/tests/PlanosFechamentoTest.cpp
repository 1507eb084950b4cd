/*
 * Checks the closing of a sale, from the payment plan lines to the rows stored by the conclusion.
 * Two plain tests cover the average term and the line numbering; the others share a fixture that
 * prepares a database, a sale of 100,00 and the user's limits. Cases change the document in
 * memory, queue the answers to messages and inputs before the call that asks for them, then read
 * the document or the tables back. The printing output and the instalment dialog are registered
 * outside the fixture, so TearDown removes both.
 */
#include "finance/receivables_payables/DialogoParcelas.h"
#include "platform/Relogio.h"
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/conclusao/ConcluiPedido.h"
#include "sales/orders/conclusao/SaidaPedido.h"
#include "sales/orders/fechamento/EditorPlanos.h"
#include "sales/orders/fechamento/LucroPedido.h"
#include "sales/orders/fechamento/VerificaPlanos.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "sales/orders/tests/VendaExemplo.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <ostream>

namespace pellurix {
namespace {

// The name stays empty and ORDEM is 0, because the average is checked on plan code, due date and
// amount alone.
PlanoPedido linha(int plano, const QDate& vencimento, int valor)
{
    return PlanoPedido { plano, {}, vencimento, Decimal(valor), 0 };
}

// No lines give 0 rather than a division by zero. Days are summed and divided by the number of
// lines: (30 + 60 + 90) / 3 = 60, (30 + 0) / 2 = 15 with the line without a plan, and (0 + 31 +
// 31) / 3 = 20.6667, kept to four places.
TEST(PlanosFechamento, PrazoMedioEmDias)
{
    const QDate emissao(2026, 12, 13);
    struct Caso {
        QList<PlanoPedido> linhas;
        const char* esperado;
    };
    const QList<Caso> casos {
        { {}, "0" },
        { { linha(8, emissao.addDays(30), 30), linha(8, emissao.addDays(60), 30), linha(8, emissao.addDays(90), 30) },
            "60" },
        // A line without a plan adds no days but counts among the lines.
        { { linha(8, emissao.addDays(30), 50), linha(0, emissao.addDays(400), 50) }, "15" },
        { { linha(1, emissao, 10), linha(8, emissao.addDays(31), 10), linha(8, emissao.addDays(31), 10) }, "20.6667" },
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PrazoMedio(c.linhas, emissao), Decimal::fromString(QString::fromLatin1(c.esperado))) << c.esperado;
}

TEST(PlanosFechamento, SequenciaDasLinhasComESemEntrada)
{
    const QDate d(2026, 12, 13);
    // A down payment at ORDEM 0 and two instalments, or three lines from ORDEM 1: both read 01 to 03.
    for (const bool entrada : { true, false }) {
        QStringList seq;
        // Starts at 0 with a down payment and at 1 without, and stops after three texts, so the
        // last ORDEM is 2 or 3 while the text reads 03/03 both times.
        for (int ordem = entrada ? 0 : 1; seq.size() < 3; ++ordem)
            seq << textoSeqPlano(PlanoPedido { 8, {}, d, Decimal(10), ordem }, 3, entrada);
        EXPECT_EQ(seq, (QStringList { QStringLiteral("01/03"), QStringLiteral("02/03"), QStringLiteral("03/03") }))
            << entrada;
    }
}

// The closing of a sale of 100,00 (four notebooks of 25,00) on the demo database.
class PlanosConclusao : public BancoTeste {
protected:
    // A fatal failure in the base SetUp returns from that function only, so it is tested here
    // before the sale's data is written to a database that may not be ready.
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        teste::prepararBancoVenda();
        // Both users are salespeople, but user 7 has status 'N'. The tests use user 1 as the
        // principal user, whose password authorises what user 7 may not do.
        executarSql({
            "update FUNCIONA set VENDEDOR = 'S', ENTREGADOR = -1 where CODIGO = 1",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO, VENDEDOR, ENTREGADOR) values (7, 'VERA', 1, "
            "'N', 'S', -1)",
        });
        definirSenhas({ { 1, "CHEFE" }, { 7, "VERA" } });
        // The three slips of tresBoletos average 60 days, beyond both limits, so a case that wants
        // to conclude with them has to raise the limit that applies.
        config("Geral-Pzo_Med_Vendedor", "30");
        config("Geral-Pzo_Med_Gerente", "45");
        // Read once, so the document date and the expected due dates are counted from the same
        // day.
        hoje = plataforma::hoje();
        venda(4, Decimal(25));
    }
    // A new document of `quantidade` notebooks at `unitario`, client 2, on the closing tab.
    void venda(int quantidade, const Decimal& unitario)
    {
        // The document is replaced as a whole, so the payment mode chosen by the test is kept
        // aside and put back.
        const QString modo = doc.fechamento.sModoPagamento;
        doc = DocumentoPedido {};
        doc.fechamento.sModoPagamento = modo;
        doc.dataPedido = hoje;
        doc.iFilialVenda = doc.iFilialEstoque = 1;
        doc.cliente.C_CodigoClienteB = QStringLiteral("2");
        doc.cliente.C_NomeB = QStringLiteral("MARIA DA SILVA");
        doc.cliente.C_CodigoVen = doc.cliente.C_CodigoEnt = QStringLiteral("1");
        // Credit enough for the sale, as the client step left it.
        doc.cliente.credito = { Decimal(1000), Decimal(1000), Decimal(1000) };
        ItemPedido item;
        item.ORDEM_ITEM = QStringLiteral("001");
        item.CODIGO = QString::fromLatin1(teste::kCaderno);
        item.NOME = QStringLiteral("CADERNO");
        item.quantidade = Decimal(quantidade);
        item.valorUnitario = unitario;
        // The line total is set by hand, 4 x 25 = 100; cases that change the quantity later must
        // set it again too.
        item.VR_TOTAL = item.quantidade * unitario;
        item.tributos.CFOP_ITENS = QStringLiteral("5102");
        doc.TabItens << item;
        // Has to follow the item, since the closing totals are computed from the lines in the
        // document.
        CalculaTotaisFechamento(doc);
    }
    void TearDown() override
    {
        // The registered dialogs capture locals of the test body by reference, and SaidaNFCe
        // refers to a list that lives there. Both are removed here so that a later test cannot
        // call into them.
        definirSaidaPedido(nullptr);
        registrarDialogoParcelas({});
        BancoTeste::TearDown();
    }
    void config(const char* chave, const char* valor)
    {
        ASSERT_TRUE(ConfigGrava(QString::fromLatin1(chave), QString::fromLatin1(valor), QStringLiteral("N")));
    }
    // The sale printed directly on a printer that does it in silence: these tests look at the money, not the paper.
    void impressaoMuda()
    {
        class SaidaMuda : public SaidaPedido {
        public:
            // Answers true, as a print that went well, whatever order and flags it receives.
            bool imprimirGrafico(int, bool, bool) override { return true; }
        };
        config("Pedido-ExigirLayoutImpressao", "N");
        config("Pedido-LayoutImpressaoSerImpresso", "6-MEIA_PAGINA.LAY");
        definirSaidaPedido(std::make_unique<SaidaMuda>());
    }
    // Three bank slips of the net total, in 30, 60 and 90 days (average 60).
    void tresBoletos()
    {
        doc.TabPlanos.clear();
        // The odd cent sits in the first slip: 33.34 + 33.33 + 33.33 = 100.00, the total of the
        // fixture's sale. With another total the lines would no longer match it.
        const QList<Decimal> valores
            = { Decimal::fromString(u"33.34"), Decimal::fromString(u"33.33"), Decimal::fromString(u"33.33") };
        for (int i = 0; i < 3; ++i)
            doc.TabPlanos << PlanoPedido { teste::kPlanoBoleto, QStringLiteral("BOLETO BANCÁRIO"),
                hoje.addDays(30 * (i + 1)), valores[i], i + 1 };
    }

    QDate hoje;
    DocumentoPedido doc;
};

// Back on the items after the closing tab was shown, a quantity changes: entering the tab again shows the
// new total, the cash and its single automatic line follow it, and no change is left from the old total.
TEST_F(PlanosConclusao, VoltarAosItensRecalculaAoEntrarNoFechamento)
{
    for (const char* modo : { "DETALHADA", "EXPRESSA" }) {
        SCOPED_TRACE(modo);
        // The first mode leaves its automatic line behind; without clearing it the second mode
        // would not start from an empty list.
        doc.TabPlanos.clear();
        doc.fechamento.sModoPagamento = QString::fromLatin1(modo);
        doc.TabItens.first().quantidade = Decimal(4);
        doc.TabItens.first().VR_TOTAL = Decimal(100);
        TabSheet_FechamentoEnter(doc);
        ASSERT_EQ(doc.TabPlanos.size(), 1);
        EXPECT_EQ(doc.TabPlanos.first().VR_LIQ, Decimal(100));

        // Quantity and line total change together, as nothing in between recomputes the line. The
        // totals still hold 100 until the tab is entered again.
        doc.TabItens.first().quantidade = Decimal(2);
        doc.TabItens.first().VR_TOTAL = Decimal(50);
        TabSheet_FechamentoEnter(doc);
        EXPECT_EQ(doc.fechamento.C_TotalProd, Decimal(50));
        EXPECT_EQ(doc.fechamento.C_TotalLiq, Decimal(50));
        EXPECT_EQ(doc.fechamento.C_VrDinheiro, Decimal(50));
        // Had the cash stayed at 100 against the new total of 50, the change would show 50 here.
        EXPECT_EQ(doc.fechamento.C_VrTroco, Decimal());
        ASSERT_EQ(doc.TabPlanos.size(), 1);
        EXPECT_EQ(doc.TabPlanos.first().VR_LIQ, Decimal(50));
    }
}

TEST_F(PlanosConclusao, PrazoMedioDoGerenteEDoVendedor)
{
    // The average of 60 days is above the manager's 45, so the check fails for user 1 without
    // asking for a password.
    tresBoletos();
    // The principal user beyond the manager's 45 days cannot conclude.
    mensagens().responder(RespOK);
    EXPECT_FALSE(VerificaPrazoMedioPed(doc));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("O prazo médio do plano de pagamento foi excedido.|O prazo médio permitido pelo sistema ao "
                       "gerente |de sistema é de 45 dias.||Impossível fechar a venda agora."));
    // The limit is inclusive: 60 days against 60 is accepted.
    config("Geral-Pzo_Med_Gerente", "60");
    EXPECT_TRUE(VerificaPrazoMedioPed(doc)) << "an average equal to the limit passes";

    // A salesperson beyond his 30 days needs a principal user's password.
    sessao().iCodigoUsuario = 7;
    // The password is queued before the check that asks for it. User 7 is measured against 30
    // days, so the manager's limit of 60 no longer helps.
    entradas().digitar(QStringLiteral("CHEFE"));
    EXPECT_TRUE(VerificaPrazoMedioPed(doc));
    // Exactly one input so far shows that the checks made as user 1 asked for no authorisation.
    ASSERT_EQ(entradas().registros().size(), 1);
    EXPECT_EQ(entradas().registros().last().pedido.tipo, TipoEntrada::Autorizacao);
    // Giving up the password refuses the sale and also shows a message, hence the queued OK.
    entradas().cancelar();
    mensagens().responder(RespOK);
    EXPECT_FALSE(VerificaPrazoMedioPed(doc));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O nome ou a senha digitada não são do usuário principal")));

    // A user who is not in FUNCIONA is refused with a message of its own instead of being given a
    // limit.
    sessao().iCodigoUsuario = 99;
    mensagens().responder(RespOK);
    EXPECT_FALSE(VerificaPrazoMedioPed(doc));
    EXPECT_TRUE(
        mensagens().exibiu(QStringLiteral("Funcionario/Operador 99 não encontrado|prazo médio não autorizado !")));
}

TEST_F(PlanosConclusao, DescontoAcimaDoLimiteDoPlanoPedeAutorizacao)
{
    // Gives salesperson 7 a range of 0 to 5 percent on plan 1; the 4 and 10 percent below fall on
    // either side of its upper end.
    executarSql({ "insert into FUNCIONA_COMISSAO (CODIGO_FUNCIONA, CODIGO_PLANO_PG, ORDEM, DESCONTO_MAXIMO_DE, "
                  "DESCONTO_MAXIMO_ATE) values (7, 1, 1, 0, 5)" });
    sessao().iCodigoUsuario = 7;
    // The logged user and the document's salesperson are both 7, so the limit row above is the one
    // that applies.
    doc.cliente.C_CodigoVen = QStringLiteral("7");
    doc.fechamento.C_DescPerc = Decimal(4);
    CalculaTotaisFechamento(doc);
    // The line takes the net total after the discount, 100 less 4 percent = 96, so the plans still
    // cover the sale and the discount is what gets tested.
    doc.TabPlanos = { PlanoPedido { 1, QStringLiteral("A VISTA"), hoje, doc.fechamento.C_TotalLiq, 1 } };
    EXPECT_TRUE(VerificaPlanosPagamentoPed(doc)) << "4 % within the 5 % of the plan";

    doc.fechamento.C_DescPerc = Decimal(10);
    CalculaTotaisFechamento(doc);
    // At 10 percent the net total drops to 90, and the existing line has to follow it before the
    // check runs again.
    doc.TabPlanos.first().VR_LIQ = doc.fechamento.C_TotalLiq;
    entradas().cancelar();
    EXPECT_FALSE(VerificaPlanosPagamentoPed(doc)) << "10 % needs somebody who may give it";
    EXPECT_EQ(entradas().registros().last().pedido.tipo, TipoEntrada::Autorizacao);
    entradas().digitar(QStringLiteral("CHEFE"));
    EXPECT_TRUE(VerificaPlanosPagamentoPed(doc));

    // The principal user gives any discount.
    sessao().iCodigoUsuario = 1;
    // No input is queued here: user 1 passes with the same 10 percent although the document's
    // salesperson is still 7.
    EXPECT_TRUE(VerificaPlanosPagamentoPed(doc));
}

TEST_F(PlanosConclusao, LinhaDigitadaRecusadaPeloCampoQueErrou)
{
    struct Caso {
        const char* codigo;
        const char* vencimento;
        int valor;
        const char* titulo;
        const char* foco;
    };
    // Each case has one wrong field: a plan that is not accepted, an amount of zero, and a day
    // that February does not have. The blank dates in the first two are valid, so they do not hide
    // the error under test.
    const Caso casos[] = {
        { "77", "", 10, "INSERINDO PLANO PGTO", "C_CodigoPlano" },
        { "8", "", 0, "INSERINDO VALOR PLANO", "C_ValorLiqPlano" },
        { "8", "31/02/2026", 10, "DATA INVÁLIDA", "C_VencimentoPlano" },
    };
    for (const Caso& c : casos) {
        FechamentoPedido& f = doc.fechamento;
        f.C_CodigoPlano = QString::fromLatin1(c.codigo);
        f.C_VencimentoPlano = QString::fromLatin1(c.vencimento);
        f.C_ValorLiqPlano = Decimal(c.valor);
        mensagens().responder(RespOK);
        // The result is the name of the field that should get the focus; an empty string means the
        // line was accepted.
        EXPECT_EQ(InsereAlteraPlano(doc), QString::fromLatin1(c.foco));
        // The title is read as UTF-8 because of the accented letter in "DATA INVÁLIDA"; Latin-1
        // would split it into two characters.
        EXPECT_EQ(mensagens().registros().last().titulo, QString::fromUtf8(c.titulo));
        EXPECT_TRUE(doc.TabPlanos.isEmpty());
    }
    // A blank due date takes the document's date; the second line goes after it by due date.
    doc.fechamento.C_CodigoPlano = QStringLiteral("8");
    doc.fechamento.C_VencimentoPlano = hoje.addDays(10).toString(QStringLiteral("dd/MM/yyyy"));
    doc.fechamento.C_ValorLiqPlano = Decimal(60);
    EXPECT_EQ(InsereAlteraPlano(doc), QString());
    doc.fechamento.C_CodigoPlano = QStringLiteral("1");
    // No due date is typed this time: the accepted line before it left the entry fields blank.
    doc.fechamento.C_ValorLiqPlano = Decimal(40);
    EXPECT_EQ(InsereAlteraPlano(doc), QString());
    ASSERT_EQ(doc.TabPlanos.size(), 2);
    // The line typed second comes first, because today is earlier than ten days from now, and
    // ORDEM is numbered again as 1 and 2.
    EXPECT_EQ(doc.TabPlanos[0].VCTO, hoje);
    EXPECT_EQ(doc.TabPlanos[0].ORDEM, 1);
    EXPECT_EQ(doc.TabPlanos[1].CODIGO, 8);
    EXPECT_EQ(doc.TabPlanos[1].ORDEM, 2);
    EXPECT_EQ(doc.operacaoPlano, OperacaoPlano::Nenhuma);
    EXPECT_TRUE(doc.fechamento.C_CodigoPlano.isEmpty());

    // Altering the selected line, then deleting it.
    doc.fechamento.planoSelecionado = 1;
    ASSERT_TRUE(EditarPlanoLancado(doc));
    EXPECT_EQ(doc.fechamento.C_ValorLiqPlano, Decimal(60));
    doc.fechamento.C_ValorLiqPlano = Decimal(55);
    EXPECT_EQ(InsereAlteraPlano(doc), QString());
    // Still two lines, so the edit replaced its line instead of adding one: 40 + 55 = 95.
    EXPECT_EQ(doc.TabPlanos.size(), 2);
    EXPECT_EQ(TotalPlanos(doc), Decimal(95));
    EXPECT_TRUE(FuncaoExcluirPlano(doc));
    EXPECT_EQ(doc.TabPlanos.size(), 1);
    // Empties what is left of the list; the next deletion therefore finds nothing and says so.
    BtnExcluir_ParcelasClick(doc);
    mensagens().responder(RespOK);
    EXPECT_FALSE(FuncaoExcluirPlano(doc));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Não contém plano de pagamento lançado")));
}

TEST_F(PlanosConclusao, ParcelasPeloDialogo)
{
    struct Caso {
        RespostaParcelas resposta;
        const char* campo; // refused at that field; empty: accepted
        const char* respostaParcelas;
    };
    // Fills the dialog's fields as typed text over a fixed total of 100 and a fixed start date, so
    // a case names just what it varies.
    const auto resposta
        = [](const char* entrada, const char* planoEntrada, const char* plano, const char* n, const char* vencer) {
              RespostaParcelas r;
              r.total = Decimal(100);
              r.valorEntrada = QString::fromLatin1(entrada);
              r.planoEntrada = QString::fromLatin1(planoEntrada);
              r.plano = QString::fromLatin1(plano);
              r.quantidade = QString::fromLatin1(n);
              r.vencer = QString::fromLatin1(vencer);
              r.inicio = QStringLiteral("20/01/2027");
              return r;
          };
    // Takes the answer by value and returns the changed copy, which lets a case wrap the call
    // above in place.
    const auto todoDia = [](RespostaParcelas r) {
        r.todoDia = true;
        return r;
    };
    // An accepted answer is packed into one text. In "CS|3|000008+30^1*20/01/2027-10", S marks a
    // down payment, 3 is the number of instalments, 000008 the plan, 30 the interval, 1 the down
    // payment's plan, then come the start date and the 10,00. The first letter is T when a day of
    // the month is given. The limit is a cent each: 100,00 in 10000 passes and in 10001 does not;
    // 99,95 down leaves 0,05 for 10 and is refused, while 99,65 leaves 0,35 and passes.
    const Caso casos[] = {
        { resposta("", "", "8", "3", "30"), "", "CN|3|000008+30^*20/01/2027-0" },
        { resposta("10,00", "1", "8", "3", "30"), "", "CS|3|000008+30^1*20/01/2027-10" },
        { resposta("10,00", "", "8", "3", "30"), "codPlanoEntrada", "" },
        { resposta("100,00", "1", "8", "3", "30"), "c_ValorEntrada", "" },
        { resposta("", "", "8", "0", "30"), "C_Nro_parc", "" },
        { resposta("", "", "77", "3", "30"), "C_Plano", "" },
        { resposta("", "", "8", "3", "x"), "C_Vencer", "" },
        { resposta("", "", "8", "10001", "30"), "C_Nro_parc", "" },
        // At least a cent each, as every split of the program (0,35 in 10 is split by the NF-e and the order too).
        { resposta("", "", "8", "10000", "30"), "", "CN|10000|000008+30^*20/01/2027-0" },
        { resposta("", "", "8", "9999", "30"), "", "CN|9999|000008+30^*20/01/2027-0" },
        { resposta("99,95", "1", "8", "10", "30"), "C_Nro_parc", "" },
        { resposta("99,65", "1", "8", "10", "30"), "", "CS|10|000008+30^1*20/01/2027-99.65" },
        // "Vencer todo dia:" takes a day of the month.
        { todoDia(resposta("", "", "8", "3", "0")), "C_Vencer", "" },
        { todoDia(resposta("", "", "8", "3", "32")), "C_Vencer", "" },
        { todoDia(resposta("", "", "8", "3", "31")), "", "TN|3|000008+31^*20/01/2027-0" },
    };
    for (const Caso& c : casos) {
        const ConferenciaParcelas r = Confere_Parcelas(c.resposta);
        // An empty field name means accepted; a refusal names the field and leaves the packed text
        // empty.
        EXPECT_EQ(r.campo, QString::fromLatin1(c.campo)) << c.respostaParcelas;
        EXPECT_EQ(r.respostaParcelas, QString::fromLatin1(c.respostaParcelas));
    }

    // The closing reads the answer back: a down payment today and three instalments of the rest.
    PreenchimentoParcelas recebido;
    const QString inicio = hoje.addDays(30).toString(QStringLiteral("dd/MM/yyyy"));
    // Keeps what the closing offered to the dialog and answers at once with a down payment of
    // 10,00 and three instalments, without any window.
    registrarDialogoParcelas([&](bool, const PreenchimentoParcelas& p) {
        recebido = p;
        return QStringLiteral("CS|3|000008+30^1*") + inicio + QStringLiteral("-10.00");
    });
    // The single line already in the list supplies the values offered to the dialog: its plan 8
    // and a quantity of 1.
    doc.TabPlanos = { PlanoPedido { 8, QStringLiteral("BOLETO"), hoje.addDays(30), Decimal(100), 1 } };
    mensagens().responder(RespSim);
    ASSERT_TRUE(BtnGerar_ParcelasClick(doc));
    EXPECT_EQ(recebido.total, QStringLiteral("100,00"));
    EXPECT_EQ(recebido.plano, QStringLiteral("8"));
    EXPECT_EQ(recebido.quantidade, QStringLiteral("1"));
    EXPECT_EQ(
        mensagens().registros().last().texto, QStringLiteral("Deseja gerar 3 parcelas, com 10,00 reais de entrada?"));
    // One down payment plus three instalments. The down payment takes ORDEM 0 and today's date,
    // and the remaining 90 makes three of 30, due in 30, 60 and 90 days.
    ASSERT_EQ(doc.TabPlanos.size(), 4);
    EXPECT_EQ(doc.TabPlanos[0].ORDEM, 0);
    EXPECT_EQ(doc.TabPlanos[0].VR_LIQ, Decimal(10));
    EXPECT_EQ(doc.TabPlanos[0].VCTO, hoje);
    EXPECT_EQ(doc.TabPlanos[1].VR_LIQ, Decimal(30));
    EXPECT_EQ(doc.TabPlanos[3].VCTO, hoje.addDays(90));
    EXPECT_EQ(doc.tagPlanos, 1);

    // "Não" to the question keeps the lines.
    mensagens().responder(RespNao);
    EXPECT_FALSE(BtnGerar_ParcelasClick(doc));
    EXPECT_EQ(doc.TabPlanos.size(), 4);
}

// The NFC-e flow, recorded: which order and which pending contingency key it was handed.
class SaidaNFCe : public SaidaPedido {
public:
    // Keeps a reference, so the list must outlive this object's last call; the test therefore
    // declares it before registering the output.
    explicit SaidaNFCe(QStringList& registro)
        : m_registro(registro)
    {
    }
    bool emitirNFCe(int chave, int pendente) override
    {
        // Records the order's key first and the pending document's key second, the order in which
        // the test expects them.
        m_registro << QStringLiteral("nfce %1 %2").arg(chave).arg(pendente);
        return true;
    }

private:
    QStringList& m_registro;
};

TEST_F(PlanosConclusao, NFCeEmContingenciaNaoAutorizadaEReemitida)
{
    config("Pedido-ExigirLayoutImpressao", "N");
    // With this layout the conclusion goes through emitirNFCe, the call that SaidaNFCe records.
    config("Pedido-LayoutImpressaoSerImpresso", "CUPOM_ELETRONICO.LAY");
    // An NFC-e of the number the order will take, issued offline and rejected afterwards.
    executarSql({
        "insert into VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS, TIPO_DOC, ORIGEM_DOC, FILIAL) values (900, "
        "'NFC01-900', 'NFC', 'PED01-1', 1)",
        "insert into VEN_NF (CHAVE_TABELA, TP_EMISS, STATUS_NF) values (900, 9, '539')",
    });
    QStringList registro;
    definirSaidaPedido(std::make_unique<SaidaNFCe>(registro));
    // One cash line for the whole 100,00, so nothing about the payment stops the conclusion before
    // the NFC-e is reached.
    doc.TabPlanos = { PlanoPedido { 1, QStringLiteral("A VISTA"), hoje, Decimal(100), 1 } };
    const ResultadoConclusao r = BtnConcluirClick(doc);
    // The pending row is tied to the order by this number alone, so the test stops here if the
    // order took another one.
    ASSERT_EQ(r.numero, QStringLiteral("PED01-1"));
    // Comparing the whole list also proves that the NFC-e was requested exactly once, with pending
    // key 900.
    EXPECT_EQ(registro, QStringList { QStringLiteral("nfce %1 900").arg(r.chave) });
}

TEST_F(PlanosConclusao, ConclusaoRecusadaApontaOCampo)
{
    tresBoletos();
    // Raised above the 60 day average so that the term is not what refuses the sale.
    config("Geral-Pzo_Med_Gerente", "90");
    doc.cliente.C_CodigoVen = QStringLiteral("55");
    mensagens().responder(RespOK);
    ResultadoConclusao r = BtnConcluirClick(doc);
    // Key 0 means that no order was concluded; foco then names the field to correct.
    EXPECT_EQ(r.chave, 0);
    EXPECT_EQ(r.foco, QStringLiteral("C_CodigoVen"));

    doc.cliente.C_CodigoVen = QStringLiteral("1");
    // The slips now add up to 96,67 against a total of 100,00, so the refusal moves from the
    // salesperson, valid again, to the plans.
    doc.TabPlanos.last().VR_LIQ = Decimal(30);
    mensagens().responder(RespOK);
    r = BtnConcluirClick(doc);
    EXPECT_EQ(r.chave, 0);
    EXPECT_EQ(r.foco, QStringLiteral("C_CodigoPlano"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A soma dos planos de pgto")));
}

// The values of a statement's rows, columns joined by ";" and rows by "|" ("69,37" for 69.37).
QString linhas(const QString& sql, const QVariantList& valores = {})
{
    // No rows give an empty string, and one row of one column gives the bare value, which is how
    // the tests read an order number.
    QSqlQuery q = Executa_Select(sql, valores);
    QStringList resultado;
    while (q.next()) {
        QStringList colunas;
        for (int i = 0; i < q.record().count(); ++i)
            colunas << textoDoCampo(q, i);
        resultado << colunas.join(QLatin1Char(';'));
    }
    return resultado.join(QLatin1Char('|'));
}

// Every amount of the statement's rows is money: no fraction of a cent.
void confereCentavos(const QString& sql, int chave)
{
    // A statement without rows checks nothing, so callers first compare the same table's content
    // through linhas.
    QSqlQuery q = Executa_Select(sql, { chave });
    while (q.next())
        for (int i = 0; i < q.record().count(); ++i) {
            const Decimal valor = decimalDoCampo(q, i);
            // An amount passes if rounding it to two places leaves it unchanged: 69.37 does,
            // 69.375 would become 69.38 and fail.
            EXPECT_EQ(valor.arredondado(2, Arredondamento::MeioParaCima), valor)
                << q.record().fieldName(i).toStdString() << " = " << valor.toString().toStdString();
        }
}

TEST_F(PlanosConclusao, DinheiroAoCentavoDoFechamentoAoContasAReceber)
{
    // Twenty instalments at 30 day steps average 315 days, far beyond the fixture's 45, so the
    // limit is lifted out of the way.
    config("Geral-Pzo_Med_Gerente", "9999");
    impressaoMuda();
    struct Caso {
        int quantidade;
        const char *unitario, *descPerc, *descVr;
        int parcelas;
        const char* entrada; // down payment in cash, "" for none
        const char *liquido, *desconto, *duplicatas;
    };
    // The expected shares fit a split rounded to the cent and then corrected one cent at a time
    // from the first line. 69,37 / 3 gives 23,12, a cent short in total, so the first slip gets
    // 23,13. 1,30 / 20 gives 0,065, rounded to 0,07 and ten cents too much, so the first ten drop
    // to 0,06. In the last case 87,50 less 10,00 leaves 77,50, or 25,84 + 25,83 + 25,83.
    const Caso casos[] = {
        // 75,00 less 7,5 % is 69,375: the discount is money-rounded (5,63), the rest follows from it.
        { 3, "25", "7.5", "0", 3, "", "69,37", "5,63", "23,13|23,12|23,12" },
        // Twenty instalments of 1,30: the remainder goes a cent at a time, none is zero or negative.
        { 1, "1.30", "0", "0", 20, "", "1,3", "0",
            "0,06|0,06|0,06|0,06|0,06|0,06|0,06|0,06|0,06|0,06|0,07|0,07|0,07|0,07|0,07|0,07|0,07|0,07|0,07|0,07" },
        // A discount typed with half a cent is money too.
        { 4, "25", "0", "0.005", 3, "", "99,99", "0,01", "33,33|33,33|33,33" },
        // A cash down payment and three slips of the rest: only the slips are receivables.
        { 4, "25", "12.5", "0", 3, "10", "87,5", "12,5", "25,84|25,83|25,83" },
    };
    const QString inicio = hoje.addDays(30).toString(QStringLiteral("dd/MM/yyyy"));
    QList<int> chaves;
    for (const Caso& c : casos) {
        venda(c.quantidade, Decimal::fromString(QString::fromLatin1(c.unitario)));
        doc.fechamento.C_DescPerc = Decimal::fromString(QString::fromLatin1(c.descPerc));
        doc.fechamento.C_DescVr = Decimal::fromString(QString::fromLatin1(c.descVr));
        // Has to run after the discounts are set and before the dialog, which splits the net
        // total.
        CalculaTotaisFechamento(doc);
        const bool entrada = *c.entrada != 0;
        // Builds the packed answer that Confere_Parcelas would give, such as "CN|3|000008+30^*"
        // followed by the date and "-0". The last three values go in one arg call, so none of them
        // is searched for placeholders.
        const QString resposta = QStringLiteral("C%1|%2|000008+30^%3*%4-%5")
                                     .arg(entrada ? QLatin1Char('S') : QLatin1Char('N'))
                                     .arg(c.parcelas)
                                     .arg(entrada ? QStringLiteral("1") : QString(), inicio,
                                         entrada ? QString::fromLatin1(c.entrada) : QStringLiteral("0"));
        // Registered anew on each pass, because the lambda refers to this pass's text.
        registrarDialogoParcelas([&](bool, const PreenchimentoParcelas&) { return resposta; });
        mensagens().responder(RespSim);
        ASSERT_TRUE(BtnGerar_ParcelasClick(doc)) << c.liquido;
        const ResultadoConclusao r = BtnConcluirClick(doc);
        ASSERT_GT(r.chave, 0) << c.liquido;
        EXPECT_EQ(linhas(QStringLiteral("select VR_TOTAL_LIQUIDO, DESCONTO_TOTAL_VR from VEN_BASIC where "
                                        "CHAVE_TABELA = ?"),
                      { r.chave }),
            QString::fromLatin1(c.liquido) + QLatin1Char(';') + QString::fromLatin1(c.desconto));
        EXPECT_EQ(linhas(QStringLiteral("select VALOR from DUP_REC where CHAVE_TABELA_VENDA = ? order by "
                                        "NUMERO_DUPLIC"),
                      { r.chave }),
            QString::fromLatin1(c.duplicatas));
        // The lines add up to the stored total; every receivable carries it as the invoice value.
        EXPECT_EQ(linhas(QStringLiteral("select sum(VALOR) from VEN_PLANO where CHAVE_TABELA = ?"), { r.chave }),
            QString::fromLatin1(c.liquido));
        // With distinct, a single row comes back only when the receivables of the order agree on
        // the invoice value, which is the full net total even with a down payment.
        EXPECT_EQ(
            linhas(QStringLiteral("select distinct VR_NF from DUP_REC where CHAVE_TABELA_VENDA = ?"), { r.chave }),
            QString::fromLatin1(c.liquido));
        confereCentavos(QStringLiteral("select DESCONTO_VALOR, DESCONTO_TOTAL_VR, FRETE, VR_TOTAL_LIQUIDO, "
                                       "VR_RECEBIDO, TROCO from VEN_BASIC where CHAVE_TABELA = ?"),
            r.chave);
        confereCentavos(QStringLiteral("select VALOR from VEN_PLANO where CHAVE_TABELA = ?"), r.chave);
        chaves << r.chave;
    }

    // The first order reopened with a fourth notebook: its three slips are split again from the new total
    // (92,50) when the closing tab is entered, and the receivables replaced to the cent.
    DocumentoPedido reaberto;
    // The mode is set before the order is loaded, as it is for a sale that starts on this screen.
    reaberto.fechamento.sModoPagamento = QStringLiteral("DETALHADA");
    ASSERT_TRUE(AlterarFromCaixa(reaberto, chaves.first(),
        linhas(QStringLiteral("select NR_PED_ORC_OS from VEN_BASIC where CHAVE_TABELA = ?"), { chaves.first() })));
    // The client step is not run on the reopened document, so its credit is filled in by hand.
    reaberto.cliente.credito = { Decimal(1000), Decimal(1000), Decimal(1000) };
    ItemPedido& item = reaberto.TabItens.first();
    item.quantidade = Decimal(4);
    item.VR_TOTAL = Decimal(100);
    TabSheet_FechamentoEnter(reaberto);
    // The same key must come back: the conclusion updates the reopened order instead of creating
    // another.
    ASSERT_EQ(BtnConcluirClick(reaberto).chave, chaves.first());
    // 100,00 less 7,5 percent is 92,50, split as 30,84 + 30,83 + 30,83; three rows also show that
    // the old slips did not stay beside the new ones.
    EXPECT_EQ(linhas(QStringLiteral("select VALOR, VR_NF from DUP_REC where CHAVE_TABELA_VENDA = ? order by "
                                    "NUMERO_DUPLIC"),
                  { chaves.first() }),
        QStringLiteral("30,84;92,5|30,83;92,5|30,83;92,5"));

    // Less than a cent for each instalment: refused with a message, the lines as they were.
    venda(1, Decimal::fromString(u"0.19"));
    // A copy of the lines, compared at the end to show that the refused split changed nothing.
    const QList<PlanoPedido> antes = doc.TabPlanos;
    registrarDialogoParcelas(
        [&](bool, const PreenchimentoParcelas&) { return QStringLiteral("CN|20|000008+30^*") + inicio + "-0"; });
    mensagens().responder(RespOK);
    // 0,19 in 20 instalments would be less than a cent each, so the split ends in a message and no
    // confirmation is asked.
    EXPECT_FALSE(BtnGerar_ParcelasClick(doc));
    EXPECT_EQ(mensagens().registros().last().texto,
        QStringLiteral("Não é possível dividir R$ 0,19 em 20 parcelas: cada parcela tem que ser de pelo menos R$ "
                       "0,01."));
    EXPECT_EQ(doc.TabPlanos, antes);
}

TEST_F(PlanosConclusao, ExpressoReabertoPagaONovoTotalPelasSuasLinhas)
{
    impressaoMuda();
    doc.fechamento.sModoPagamento = QStringLiteral("EXPRESSA");
    // Loads a stored order into a fresh document and enters the closing tab, so the cases start
    // from the fields a user would see there.
    const auto reabre = [this](int chave) {
        DocumentoPedido reaberto;
        reaberto.fechamento.sModoPagamento = QStringLiteral("EXPRESSA");
        const QString numero
            = linhas(QStringLiteral("select NR_PED_ORC_OS from VEN_BASIC where CHAVE_TABELA = ?"), { chave });
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void and
        // this lambda returns the document.
        EXPECT_TRUE(AlterarFromCaixa(reaberto, chave, numero));
        reaberto.cliente.credito = { Decimal(1000), Decimal(1000), Decimal(1000) };
        TabSheet_FechamentoEnter(reaberto);
        return reaberto;
    };
    const auto planos = [](int chave) {
        return linhas(QStringLiteral("select CODIGO_PLANO, VALOR from VEN_PLANO where CHAVE_TABELA = ? order by "
                                     "CODIGO_PLANO"),
            { chave });
    };
    // The code of the PIX plan is looked up, so the expected texts below do not depend on its
    // number.
    const int pix = planoPadraoNatureza(QStringLiteral("PIX"));

    // 100,00 paid with the one-click PIX button, reopened and given 10 % off: PIX pays 90,00.
    ASSERT_TRUE(PagamentoUmClique(doc, TipoPagamento::Pix, hoje));
    const int chave = BtnConcluirClick(doc).chave;
    ASSERT_GT(chave, 0);
    DocumentoPedido reaberto = reabre(chave);
    EXPECT_EQ(reaberto.fechamento.C_VrPIX, Decimal(100));
    EXPECT_TRUE(reaberto.fechamento.C_VrDinheiro.isZero()) << "nothing was received in cash";
    reaberto.fechamento.C_DescPerc = Decimal(10);
    // Leaving the field is what applies the discount; setting C_DescPerc alone does not move the
    // payments.
    ASSERT_TRUE(SaidaCampoTotal(reaberto, CampoTotal::DescPerc));
    ASSERT_EQ(BtnConcluirClick(reaberto).chave, chave);
    EXPECT_EQ(planos(chave), QStringLiteral("%1;90").arg(pix));
    // The received amount and the change stay at 0 because they concern cash, and this sale was
    // paid by PIX alone.
    EXPECT_EQ(linhas(QStringLiteral("select VR_TOTAL_LIQUIDO, VR_RECEBIDO, TROCO from VEN_BASIC where CHAVE_TABELA = "
                                    "?"),
                  { chave }),
        QStringLiteral("90;0;0"));

    // 30,00 by PIX and the rest in cash: the reopened fields show each line, the cash follows the discount.
    venda(4, Decimal(25));
    doc.fechamento.sModoPagamento = QStringLiteral("EXPRESSA");
    // Enters 30,00 by PIX and leaves the other 70,00 of the sale to cash.
    ASSERT_TRUE(Insere_Ou_Altera_Plano(doc, TipoPagamento::Pix, Decimal(30), hoje));
    const int outra = BtnConcluirClick(doc).chave;
    ASSERT_GT(outra, 0);
    reaberto = reabre(outra);
    EXPECT_EQ(reaberto.fechamento.C_VrPIX, Decimal(30));
    EXPECT_EQ(reaberto.fechamento.C_VrDinheiro, Decimal(70));
    reaberto.fechamento.C_DescPerc = Decimal(10);
    ASSERT_TRUE(SaidaCampoTotal(reaberto, CampoTotal::DescPerc));
    ASSERT_EQ(BtnConcluirClick(reaberto).chave, outra);
    // The discount of 10,00 comes out of the cash, 70 to 60, while the PIX line keeps its 30.
    // Ordered by code, plan 1 is expected first.
    EXPECT_EQ(planos(outra), QStringLiteral("1;60|%1;30").arg(pix));
    EXPECT_EQ(linhas(QStringLiteral("select VR_RECEBIDO from VEN_BASIC where CHAVE_TABELA = ?"), { outra }),
        QStringLiteral("60"));
}

TEST_F(PlanosConclusao, AcrescimoNegativoRecusado)
{
    doc.fechamento.C_AcresVr = Decimal(-5);
    mensagens().responder(RespOK);
    EXPECT_FALSE(SaidaCampoTotal(doc, CampoTotal::AcresVr));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Acréscimo nao pode ser negativo.")));
    // Nor does it reach the items by the conclusion.
    doc.TabPlanos = { PlanoPedido { 1, QStringLiteral("A VISTA"), hoje, Decimal(95), 1 } };
    mensagens().responder(RespOK);
    const ResultadoConclusao r = BtnConcluirClick(doc);
    EXPECT_EQ(r.chave, 0);
    EXPECT_EQ(r.foco, QStringLiteral("C_AcresVr"));
    // An empty VEN_BASIC proves that the refusal came before anything was stored.
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from VEN_BASIC")), QStringLiteral("0"));
}

TEST_F(PlanosConclusao, LucroDoDocumento)
{
    executarSql({
        "update PRODUTOS set PCO_CUSTO = 15.5 where CODIGO = '000000003.52'",
        "insert into PRODUTOS (CODIGO, NOME, MEDIDA, PCO_CUSTO) values ('BRINDE', 'CANETA BRINDE', 'UN', 0)",
    });
    ItemPedido brinde;
    brinde.ORDEM_ITEM = QStringLiteral("002");
    brinde.CODIGO = QStringLiteral("BRINDE");
    brinde.NOME = QStringLiteral("CANETA BRINDE");
    brinde.quantidade = Decimal(2);
    brinde.valorUnitario = Decimal(5);
    brinde.VR_TOTAL = Decimal(10);
    doc.TabItens << brinde;
    // Messages use "|" as the line break, so each line of the expected report but the last ends
    // with one.
    const QString separador = QString(83, QLatin1Char('-')) + QLatin1Char('|');
    const QString relatorio = QString(59, QLatin1Char(' ')) + QStringLiteral("¦   CUSTO   ¦   VENDA   |")
        + QStringLiteral("CODIGO       ¦ PRODUTO                                     ¦   TOTAL   ¦   TOTAL   |")
        + separador
        + QStringLiteral("000000003.52 ¦ CADERNO                                     ¦     62,00 ¦    100,00|")
        + QStringLiteral("BRINDE       ¦ CANETA BRINDE                               ¦      0,00 ¦     10,00|")
        + separador
        + QStringLiteral("(custo zerado não é considerado no lucro total)     TOTAIS ¦     62,00 ¦    110,00");
    QString texto;
    // The notebooks cost 4 x 15.50 = 62 and sell for 100, a profit of 38. The gift's 10 counts in
    // the report's sales total of 110 but not in the profit, which would otherwise be 48.
    EXPECT_EQ(Retorna_Lucro_Ped(doc, texto), Decimal(38)) << "the item without cost is left out";
    EXPECT_EQ(texto, relatorio);
    mensagens().responder(RespOK);
    EXPECT_TRUE(Lucro(doc));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("LUCRO"));
    EXPECT_EQ(
        mensagens().registros().last().texto, QStringLiteral("Lucro Total sobre a venda: R$ 38,00.|") + relatorio);

    // Only the item without cost: no profit. A user without the right sees nothing unless authorised.
    doc.TabItens.removeFirst();
    mensagens().responder(RespOK);
    EXPECT_TRUE(Lucro(doc));
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Lucro igual a zero."));
    sessao().iCodigoUsuario = 7;
    // The count before the refused call shows that user 7 gets no message at all, neither the
    // profit nor a refusal.
    const qsizetype mostradas = mensagens().registros().size();
    entradas().cancelar();
    EXPECT_FALSE(Lucro(doc));
    EXPECT_EQ(mensagens().registros().size(), mostradas);
}

} // namespace
} // namespace pellurix
