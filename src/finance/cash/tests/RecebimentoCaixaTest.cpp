/*
 * Runs the cashier's receipt with coupon, settlement, cancelling of the last coupon and document
 * loading against a test database and a simulated fiscal printer, then checks the stored rows, the
 * stock and the messages shown. For the fixture's tests, order 12 is written and a coupon emitter
 * is installed that plays the printing by moving the printer's coupon number. A test queues the
 * operator's answers first, in the order the boxes appear, calls the function and reads the result
 * back by SQL. To make something happen while a coupon prints, a test replaces the emitter; to
 * make it happen while a question is open, it replaces the message presenter.
 */
#include "finance/cash/RecebimentoCaixa.h"

#include "devices/tests/ImpressoraTeste.h"
#include "finance/cash/CargaDocumentoCaixa.h"
#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/ReivindicacaoCaixa.h"
#include "finance/cash/tests/PedidoNoCaixa.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "testsupport/OutraConexao.h"
#include "testsupport/OutraEstacao.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <optional>

namespace pellurix {
namespace {

using namespace caixa;

// Order PED01-12 (key 12, a sale of branch 1) of two units of product 2.75 and 30,00; keys 112 and 1203
// hold other documents' payment lines. The stock leaves after the receipt (Imp_Fiscal-Bx_Est_Apos_Rec_Cx).
class RecebimentoCaixa : public ComImpressoraSimulada {
protected:
    void SetUp() override
    {
        ComImpressoraSimulada::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // lines below would run on a half-prepared environment.
        if (HasFatalFailure())
            return;
        impressora = &usarImpressora(EcfBematech);
        // 1234 is the number before any print. The emitter below moves it to 1235, so an advanced
        // number is the sign that a coupon came out.
        impressora->definirNumeroCupom(1234);
        teste::gravarPedido12();
        // Both keys contain the digits of 12 (112 and 1203), so a search for payment lines by a
        // piece of the key, instead of the whole key, would pick these rows up too.
        executarSql({
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (112, 'PED', 'PED01-112', 1)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (1203, 'OS', 'OS01-1203', 1)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (112, 1, 1, "
            "'2026-12-14', 5)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (1203, 1, 1, "
            "'2026-12-14', 7)",
        });
        definirTemposReivindicacao({ 10, 100 }); // another till's claim: a short wait
        // Each call is noted as key/order/origin before the outcome is decided, so refused coupons
        // count in emitidos as well. The number advances only when the coupon is accepted: a
        // refusal leaves 1234 in the printer and returns false.
        definirEmissorCupomCaixa([this](int& chave, int pedido, const QString& origem) {
            emitidos << QStringLiteral("%1/%2/%3").arg(chave).arg(pedido).arg(origem);
            if (cupomAceito)
                impressora->definirNumeroCupom(1235);
            return cupomAceito;
        });
    }
    // The emitter and the claim times are set through free functions and outlive the fixture
    // object. The emitter holds this, or references to a test's locals, so it has to be removed
    // before another test can reach it.
    void TearDown() override
    {
        definirTemposReivindicacao({});
        definirEmissorCupomCaixa({});
        ComImpressoraSimulada::TearDown();
    }
    // Gives a new document at each call. A successful receipt empties the one it was given, so a
    // second receipt in the same test needs another copy.
    static DocumentoNoCaixa pedido12(const char* recebido = "30,00") { return teste::pedido12(recebido); }
    // The column name goes into the SQL text, as a column cannot be a bound parameter, so pass
    // only literal names; the key is bound. A null column comes back as an empty string, which is
    // how the tests check that nothing was written.
    QString campo(int chave, const char* coluna)
    {
        return Consulta_Valor_SQL(
            QStringLiteral("select %1 from VEN_BASIC where CHAVE_TABELA = ?").arg(QLatin1String(coluna)), { chave })
            .toString()
            .trimmed();
    }
    QString estoque()
    {
        return Consulta_Valor_SQL(
            QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = '000000002.75'"))
            .toString();
    }
    // Counts cancelled coupon documents too. It tells how many were made, not how many are still
    // valid.
    int documentosEcf()
    {
        return Consulta_Valor_SQL(QStringLiteral("select count(*) from VEN_BASIC where TIPO_DOC = 'ECF'")).toInt();
    }
    ImpressoraFiscalSimulada* impressora = nullptr;
    // One entry per emitter call. A test that installs its own emitter must append here itself, or
    // the checks on the number of prints mean nothing.
    QStringList emitidos;
    // Read at each emitter call, so a test can switch it after SetUp.
    bool cupomAceito = true;
};

// A plain TEST, without the fixture's database and printer, so each case installs its own message
// presenter. Worked cases: 29,99 against 30,00 leaves -0,01 and is refused; 1030,5 gives 1.000,50
// of change; text that is no number counts as zero, giving -30,00.
TEST(ValoresCaixa, RecebidoIgualAoTotalPassaUmCentavoAMenosNao)
{
    struct Caso {
        const char* recebido;
        bool aceito;
        const char* troco;
    };
    const Caso casos[] = { { "30,00", true, "0,00" }, { "29,99", false, "-0,01" }, { "1030,5", true, "1.000,50" },
        { "abc", false, "-30,00" } };
    for (const Caso& c : casos) {
        auto roteiro = std::make_unique<MensagensRoteirizadas>();
        // The reference is taken before the pointer is moved away, and is usable only until the
        // presenter is removed at the end of the case.
        MensagensRoteirizadas& mensagens = *roteiro;
        definirApresentadorMensagens(std::move(roteiro));
        // Only a refused value is expected to open a box. An accepted one gets no answer queued,
        // so a box shown by mistake turns up in inesperadas.
        if (!c.aceito)
            mensagens.responder(RespOK);
        EXPECT_EQ(Valida_Valor_Recebido(QString::fromUtf8(c.recebido), QStringLiteral("30,00")), c.aceito)
            << c.recebido;
        EXPECT_EQ(Calcula_Troco(QString::fromUtf8(c.recebido), QStringLiteral("30,00")), QString::fromUtf8(c.troco));
        EXPECT_TRUE(mensagens.inesperadas().isEmpty());
        // Removed only after inesperadas was read, since mensagens refers to the presenter being
        // dropped here.
        definirApresentadorMensagens(nullptr);
    }
}

// The result must be exactly one row of key 12: a line from 112 or 1203 would lengthen the list,
// and so would a duplicate.
TEST_F(RecebimentoCaixa, GradeListaSoAsLinhasDaChaveExata)
{
    QSqlQuery q = Executa_Select(Sql_Planos_Pagamento(), { 12 });
    QStringList chaves;
    while (q.next())
        chaves << q.value(1).toString();
    EXPECT_EQ(chaves, QStringList { QStringLiteral("12") });
}

TEST_F(RecebimentoCaixa, RecebeComCupomUmaVezEReimpressaoNaoBaixaDeNovo)
{
    DocumentoNoCaixa doc = pedido12();
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Recebe_Documento_Com_Cupom(doc)) << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_EQ(campo(12, "RECEBIDO"), QStringLiteral("S"));
    EXPECT_EQ(campo(12, "STATUS"), QStringLiteral("F"));
    // VINCULO_DOC holds the number of the coupon, not the key of its document, so the next check
    // looks for exactly one ECF document carrying that number.
    EXPECT_FALSE(campo(12, "VINCULO_DOC").isEmpty());
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select count(*) from VEN_BASIC where TIPO_DOC = 'ECF' and "
                                                "NR_CUPOM_FISCAL = ?"),
                  { campo(12, "VINCULO_DOC") })
                  .toInt(),
        1);
    // 10 in stock less the 2 units of the order.
    EXPECT_EQ(estoque().toDouble(), 8.0);
    // Success clears the document on the screen; a refused coupon leaves it loaded, as
    // CupomRecusadoNaoGravaNada checks.
    EXPECT_TRUE(doc.numero.isEmpty());
    ASSERT_EQ(emitidos.size(), 1);

    // Received again: the re-print question, a new coupon, the stock untouched.
    DocumentoNoCaixa outra = pedido12();
    mensagens().responder({ RespSim, RespSim, RespOK });
    ASSERT_TRUE(Recebe_Documento_Com_Cupom(outra)) << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_EQ(emitidos.size(), 2);
    EXPECT_EQ(estoque().toDouble(), 8.0);
}

// The order paid by card: received again, its coupon would be replaced with its card still charged and the card
// charged once more. Refused in words before any coupon or document is made; the first coupon stands.
TEST_F(RecebimentoCaixa, ReimpressaoDeCupomPagoComCartaoRecusada)
{
    // Moves the order's only payment line to plan 4, the one the refusal below treats as a card.
    executarSql({ "UPDATE VEN_PLANO SET CODIGO_PLANO = 4 WHERE CHAVE_TABELA = 12" });
    DocumentoNoCaixa doc = pedido12();
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Recebe_Documento_Com_Cupom(doc)) << mensagens().inesperadas().join(u'|').toStdString();
    const QString cupom = campo(12, "VINCULO_DOC");

    DocumentoNoCaixa outra = pedido12();
    // Yes to the receipt and to the re-print, then OK on the refusal: the card is checked although
    // the operator agreed to print again.
    mensagens().responder({ RespSim, RespSim, RespOK });
    EXPECT_FALSE(Recebe_Documento_Com_Cupom(outra));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("pago com cartão: outro cupom cobraria o cartão de novo")));
    // The single entry is from the first receipt; the refused attempt never reached the emitter.
    EXPECT_EQ(emitidos.size(), 1);
    EXPECT_EQ(documentosEcf(), 1);
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select CANCELADO from VEN_BASIC where TIPO_DOC = 'ECF' and "
                                                "NR_CUPOM_FISCAL = ?"),
                  { cupom })
                  .toString(),
        QStringLiteral("N"));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

// RECEBIDO has to be back at N, so that the order can be received again, and the document stays
// loaded for another try. The number of coupon documents is not checked here, because the document
// of an unprinted coupon is kept as cancelled; the test with two tills counts one.
TEST_F(RecebimentoCaixa, CupomRecusadoNaoGravaNada)
{
    cupomAceito = false;
    DocumentoNoCaixa doc = pedido12();
    mensagens().responder(RespSim);
    EXPECT_FALSE(Recebe_Documento_Com_Cupom(doc));
    EXPECT_EQ(campo(12, "RECEBIDO"), QStringLiteral("N"));
    EXPECT_TRUE(campo(12, "STATUS").isEmpty());
    EXPECT_EQ(estoque().toDouble(), 10.0);
    EXPECT_EQ(doc.numero, QStringLiteral("PED01-12"));
}

// The first recording after the print fails (a trigger that refuses once): the operator is told the coupon
// printed without being recorded, the retry records it, and the coupon was printed once.
TEST_F(RecebimentoCaixa, GravacaoFalhaAposImpressaoERepeteSemNovoCupom)
{
    // Created ahead of the trigger, in a call of their own, because the trigger's text refers to
    // both and they must exist by then.
    executarSql({
        "CREATE SEQUENCE G_FALHA_TESTE",
        "CREATE EXCEPTION E_FALHA_TESTE 'falha simulada'",
    });
    // A Firebird sequence is not rolled back with the transaction. The first recording draws 1 and
    // raises the exception; the retry draws 2 and passes, although everything else of the first
    // try was undone. The condition on STATUS = 'F' keeps other updates of row 12 from using up
    // the 1.
    executarSql({
        "CREATE TRIGGER T_FALHA_TESTE FOR VEN_BASIC BEFORE UPDATE AS BEGIN IF (NEW.CHAVE_TABELA = 12 AND "
        "NEW.STATUS = 'F') THEN IF (GEN_ID(G_FALHA_TESTE, 1) = 1) THEN EXCEPTION E_FALHA_TESTE; END",
    });
    DocumentoNoCaixa doc = pedido12();
    // Yes to the receipt, yes to recording again after the failure, OK at the end.
    mensagens().responder({ RespSim, RespSim, RespOK });
    ASSERT_TRUE(Recebe_Documento_Com_Cupom(doc)) << mensagens().inesperadas().join(u'|').toStdString();
    // On failure the sequence's value is printed: a step of 0 reads it without advancing it, and a
    // 0 there means the trigger never fired.
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("foi impresso, mas o recebimento não foi gravado")))
        << Consulta_Valor_SQL(QStringLiteral("select gen_id(G_FALHA_TESTE, 0) from rdb$database"))
               .toString()
               .toStdString();
    EXPECT_EQ(emitidos.size(), 1);
    EXPECT_EQ(campo(12, "STATUS"), QStringLiteral("F"));
    EXPECT_EQ(estoque().toDouble(), 8.0);
}

// Another workstation writes the order's row while the till records the printed coupon: the recording runs again
// once that one committed, and the operator sees no coupon printed and not recorded.
TEST_F(RecebimentoCaixa, GravacaoAposImpressaoRepeteConflitoDeOutraEstacao)
{
    std::optional<teste::OutraConexaoSegura> outra;
    // The other connection starts its update inside the emitter, after the coupon is out and
    // before the till records it, which is the only moment this test is about. Setting VR_RECEBIDO
    // to itself changes no value but still writes the row, and that is enough for a conflict.
    definirEmissorCupomCaixa([&](int&, int, const QString&) {
        emitidos << QStringLiteral("cupom");
        impressora->definirNumeroCupom(1235);
        outra.emplace(caminhoBanco(),
            QStringLiteral("UPDATE VEN_BASIC SET VR_RECEBIDO = VR_RECEBIDO WHERE CHAVE_TABELA = 12"),
            std::chrono::milliseconds(500));
        return true;
    });
    DocumentoNoCaixa doc = pedido12();
    // No answer for a retry question: the repetition has to happen without asking the operator.
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Recebe_Documento_Com_Cupom(doc)) << mensagens().inesperadas().join(u'|').toStdString();
    // Proves that the other connection was really started; otherwise the test would pass without
    // any conflict.
    ASSERT_TRUE(outra.has_value());
    outra.reset();
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("foi impresso, mas o recebimento não foi gravado")));
    EXPECT_EQ(emitidos.size(), 1);
    EXPECT_EQ(campo(12, "STATUS"), QStringLiteral("F"));
    EXPECT_EQ(estoque().toDouble(), 8.0);
}

// While one till prints the coupon, another one pressing F12 on the same order is refused before printing:
// one coupon, the stock reduced once.
TEST_F(RecebimentoCaixa, OutroCaixaAoMesmoTempoERecusado)
{
    // Starts as true, so the check below also fails if the second till's call never takes place.
    bool segundoRecebeu = true;
    // The second receipt runs inside the first one's printing. It has to be refused before it gets
    // to the emitter; if it were let through, it would call this same lambda again without end.
    definirEmissorCupomCaixa([&](int&, int, const QString&) {
        emitidos << QStringLiteral("cupom");
        DocumentoNoCaixa outroCaixa = pedido12();
        segundoRecebeu = Recebe_Documento_Com_Cupom(outroCaixa);
        return true;
    });
    DocumentoNoCaixa doc = pedido12();
    // The answers of both tills share one queue: the first till's yes, then the second till's yes
    // and its OK on the refusal, then the first till's OK.
    mensagens().responder({ RespSim, RespSim, RespOK, RespOK });
    ASSERT_TRUE(Recebe_Documento_Com_Cupom(doc)) << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_FALSE(segundoRecebeu);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("sendo recebido em outro caixa")));
    EXPECT_EQ(emitidos.size(), 1);
    EXPECT_EQ(estoque().toDouble(), 8.0);
    EXPECT_EQ(campo(12, "RECEBIDO"), QStringLiteral("S"));
    EXPECT_EQ(documentosEcf(), 1) << "the refused till made no coupon document";
}

// Two tills on one order. Till A received it (coupon 1235). Till B prints it again; while B's coupon is in the
// printer, A's F12 is refused; B's coupon fails: A's coupon document stays the order's, B's is cancelled. B
// again, printed (1236): only now is A's document cancelled and the order linked to B's.
TEST_F(RecebimentoCaixa, DoisCaixasNoMesmoPedidoOCupomAnteriorSaiSoDepoisDoNovo)
{
    DocumentoNoCaixa a = pedido12();
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Recebe_Documento_Com_Cupom(a)) << mensagens().inesperadas().join(u'|').toStdString();
    // Read while A's is the only ECF document, so no further condition is needed to find it.
    const QString docA
        = Consulta_Valor_SQL(QStringLiteral("select CHAVE_TABELA from VEN_BASIC where TIPO_DOC = 'ECF'")).toString();
    // Lists the coupon documents not cancelled, as key:number, so one comparison shows both which
    // document is valid and which coupon it carries.
    const auto vivos = [] {
        return Consulta_Valor_SQL(QStringLiteral("select list(CHAVE_TABELA || ':' || NR_CUPOM_FISCAL) from VEN_BASIC "
                                                 "where TIPO_DOC = 'ECF' and CANCELADO = 'N'"))
            .toString();
    };
    EXPECT_EQ(vivos(), docA + QStringLiteral(":1235"));

    bool aRecebeu = true;
    // cupom is the number the printer takes if B's coupon comes out; cancelaA and vinculo are what
    // is expected after the step: whether A's document is cancelled, and which coupon the order is
    // linked to.
    struct Caso {
        const char* passo;
        bool impresso;
        int cupom;
        std::initializer_list<int> respostas;
        bool cancelaA;
        const char* vinculo;
    };
    // The order of the cases matters: the failed print must leave A's document valid for the
    // second case to cancel. In both, B answers yes twice (receipt and re-print), then A, inside
    // B's printing, answers yes and OK on its refusal. The last OK exists only when B succeeds.
    const Caso casos[] = {
        { "B falha", false, 1236, { RespSim, RespSim, RespSim, RespOK }, false, "1235" },
        { "B imprime", true, 1236, { RespSim, RespSim, RespSim, RespOK, RespOK }, true, "1236" },
    };
    for (const Caso& c : casos) {
        definirEmissorCupomCaixa([&](int&, int, const QString&) {
            DocumentoNoCaixa outroCaixa = pedido12();
            aRecebeu = Recebe_Documento_Com_Cupom(outroCaixa);
            if (c.impresso)
                impressora->definirNumeroCupom(c.cupom);
            return c.impresso;
        });
        DocumentoNoCaixa b = pedido12();
        // Drops the messages of the previous step, so that the refusal looked for below belongs to
        // this one.
        mensagens().limpar();
        mensagens().responder(c.respostas);
        EXPECT_EQ(Recebe_Documento_Com_Cupom(b), c.impresso) << c.passo;
        EXPECT_FALSE(aRecebeu) << c.passo;
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("sendo recebido em outro caixa"))) << c.passo;
        EXPECT_EQ(campo(docA.toInt(), "CANCELADO"), c.cancelaA ? QStringLiteral("S") : QStringLiteral("N")) << c.passo;
        EXPECT_EQ(campo(12, "VINCULO_DOC"), QString::fromUtf8(c.vinculo)) << c.passo;
        EXPECT_EQ(campo(12, "RECEBIDO"), QStringLiteral("S")) << c.passo;
        // Exactly one valid document must carry the linked number, whether that is A's 1235 or B's
        // 1236; two valid coupons for one order would be a double sale.
        EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select count(*) from VEN_BASIC where TIPO_DOC = 'ECF' and "
                                                    "CANCELADO = 'N' and NR_CUPOM_FISCAL = ?"),
                      { QString::fromUtf8(c.vinculo) })
                      .toInt(),
            1)
            << c.passo << " live: " << vivos().toStdString();
    }
    EXPECT_EQ(documentosEcf(), 3) << "A's, B's cancelled unprinted one, B's printed one";
    // Still 10 less 2: the re-print replaced the coupon without taking the stock again.
    EXPECT_EQ(estoque().toDouble(), 8.0);
}

// The register checked: another till closes the day while the cashier answers the settlement's question (F7)
// or the re-print's (F12, the order received once already). Nothing is settled, no coupon is printed, and the
// closing stands.
TEST_F(RecebimentoCaixa, DiaFechadoEmOutroCaixaNaPerguntaNaoQuitaNemImprime)
{
    // The other tests leave this setting alone and receive without opening a day; here the open
    // day is what is being tested.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), {}));
    // The date has to be the one pedido12() carries as dataCaixa, or closing this day would not
    // touch the receipt.
    const DiaDeCaixa dia { QDate(2026, 12, 14), QStringLiteral("01"), QStringLiteral("LOJA"), {} };
    // The first OK belongs to the opening of the day, the yes and the second OK to the receipt
    // that follows.
    mensagens().responder({ RespOK, RespSim, RespOK });
    ASSERT_TRUE(Abre_Caixa(dia.turno, dia.departamento, QStringLiteral("14/12/2026"), {}));
    DocumentoNoCaixa recebido = pedido12();
    ASSERT_TRUE(Recebe_Documento_Com_Cupom(recebido)) << mensagens().inesperadas().join(u'|').toStdString();
    const int cupons = int(emitidos.size());
    // pergunta is the text of the box during which the other till closes the day. acao lets the
    // settlement and the receipt, which share a signature, go through the same checks.
    struct Caso {
        const char* nome;
        const char* pergunta;
        std::initializer_list<int> respostas;
        bool (*acao)(DocumentoNoCaixa&);
    };
    const Caso casos[] = {
        { "F7", "Deseja efetuar a quitação", { RespSim, RespOK }, &Quita_Documento },
        { "F12", "Já foi impresso cupom fiscal deste pedido", { RespSim, RespSim, RespOK },
            &Recebe_Documento_Com_Cupom },
    };
    for (const Caso& c : casos) {
        // Starts as Falha, so a closing that never ran cannot be taken for one that succeeded.
        ResultadoFechamento outroCaixa = ResultadoFechamento::Falha;
        // Must come before the answers are queued, as they go to the presenter in use at that
        // moment. The closing runs from within the question, so the day was open when the action
        // began and is closed when the operator's yes arrives.
        trocarMensagens(std::make_unique<teste::MensagensComOutraEstacao>(
            QString::fromUtf8(c.pergunta), [&] { outroCaixa = Grava_Fechamento_Caixa(dia); }));
        mensagens().responder(c.respostas);
        DocumentoNoCaixa doc = pedido12();
        EXPECT_FALSE(c.acao(doc)) << c.nome;
        EXPECT_EQ(outroCaixa, ResultadoFechamento::Fechado) << c.nome;
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O caixa do dia 14/12/2026 não está mais aberto"))) << c.nome;
        // Every queued answer was used, so the question was really reached and the refusal came
        // after it, not before.
        EXPECT_EQ(mensagens().respostasPendentes(), 0) << c.nome;
        EXPECT_EQ(campo(12, "STATUS"), QStringLiteral("F")) << c.nome;
        EXPECT_EQ(campo(12, "RECEBIDO"), QStringLiteral("S")) << c.nome;
        EXPECT_EQ(emitidos.size(), cupons) << c.nome;
        EXPECT_EQ(documentosEcf(), 1) << c.nome;
        // Open again for the next case, as a principal user would.
        mensagens().responder({ RespOK, RespSim });
        // The closing of this case stands, so without opening the day again the next action would
        // start on a closed day and never test a closing during its question.
        ASSERT_TRUE(Verifica_Caixa_Aberto(QStringLiteral("14/12/2026"), {}, true, {}));
    }
}

TEST_F(RecebimentoCaixa, QuitacaoRecusaOsOrcamentoQuitadoERemoto)
{
    struct Caso {
        const char* ajuste;
        const char* origem;
        const char* mensagem;
    };
    // Each case's UPDATE stays in force for the next ones. That is why the third puts TIPO_DOC
    // back to PED and the fourth clears STATUS. The fifth still has table 03 on the order and
    // expects the message for a remote order, so the origin is checked ahead of the open table.
    const Caso casos[] = {
        { "UPDATE VEN_BASIC SET TIPO_DOC = 'OS' WHERE CHAVE_TABELA = 12", "LOCAL", "apenas PEDIDO (PED)" },
        { "UPDATE VEN_BASIC SET TIPO_DOC = 'ORC' WHERE CHAVE_TABELA = 12", "LOCAL", "apenas PEDIDO (PED)" },
        { "UPDATE VEN_BASIC SET TIPO_DOC = 'PED', STATUS = 'Q' WHERE CHAVE_TABELA = 12", "LOCAL",
            "impossível quitar novamente" },
        // An open table is paid by its closing on the tables screen.
        { "UPDATE VEN_BASIC SET STATUS = NULL, MESA = '03' WHERE CHAVE_TABELA = 12", "LOCAL",
            "é a mesa 03, ainda aberta" },
        { "UPDATE VEN_BASIC SET STATUS = NULL WHERE CHAVE_TABELA = 12", "REMOTO", "somente com o cupom fiscal" },
    };
    for (const Caso& c : casos) {
        executarSql({ c.ajuste });
        DocumentoNoCaixa doc = pedido12();
        doc.origem = QString::fromUtf8(c.origem);
        mensagens().limpar();
        mensagens().responder(RespOK);
        EXPECT_FALSE(Quita_Documento(doc)) << c.ajuste;
        EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(c.mensagem))) << c.ajuste;
    }
    // None of the refusals may leave a settlement date behind.
    EXPECT_TRUE(campo(12, "DATA_QUITACAO").isEmpty());

    // The table is what still blocks a local settlement after the last case; with it cleared, the
    // same order is accepted.
    executarSql({ "UPDATE VEN_BASIC SET MESA = NULL WHERE CHAVE_TABELA = 12" });
    DocumentoNoCaixa doc = pedido12();
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Quita_Documento(doc)) << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_EQ(campo(12, "STATUS"), QStringLiteral("Q"));
    // Settling leaves the 10 units untouched; with this configuration the stock goes out in the
    // receipt with coupon.
    EXPECT_EQ(estoque().toDouble(), 10.0);
}

// Another workstation writes the order while the cashier confirms F7 and commits while the settlement waits for
// it: the settlement runs again on the row as now stored, and no database text reaches the cashier.
TEST_F(RecebimentoCaixa, QuitacaoQueEsperouOutraEstacaoNoPedidoRepeteEQuita)
{
    std::unique_ptr<teste::OutraConexaoSegura> outra;
    // The update begins while the question is open, so by the time the yes is processed the row is
    // already held by the other connection and the settlement has to wait for it.
    trocarMensagens(std::make_unique<teste::MensagensComOutraEstacao>(QStringLiteral("Deseja efetuar a quitação"), [&] {
        outra = std::make_unique<teste::OutraConexaoSegura>(caminhoBanco(),
            QStringLiteral("UPDATE VEN_BASIC SET VR_RECEBIDO = VR_RECEBIDO WHERE CHAVE_TABELA = 12"),
            std::chrono::milliseconds(300));
    }));
    mensagens().responder({ RespSim, RespOK });
    DocumentoNoCaixa doc = pedido12();
    const bool quitou = Quita_Documento(doc);
    outra.reset();
    // Gathers the text of each box shown, so that a failure prints what the cashier would have
    // read.
    QStringList caixas;
    for (const auto& r : mensagens().registros())
        caixas << r.texto;
    EXPECT_TRUE(quitou) << caixas.join(u'|').toStdString();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O Documento foi quitado com sucesso")));
    EXPECT_EQ(campo(12, "STATUS"), QStringLiteral("Q"));
}

// Two tills print coupon 1235 of their own printers: till A's order 12, then till B's order 13, whose coupon
// document has the higher key. A's F6 cancels A's coupon document, of its printer's serial and its branch.
TEST_F(RecebimentoCaixa, CancelamentoDoUltimoCupomCancelaODocumentoDoCupomDesteCaixa)
{
    // Like order 12 but without item lines, as only the coupon documents matter here.
    executarSql({
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, VR_TOTAL_LIQUIDO, "
        "VR_RECEBIDO, VENDA, RECEBIDO, DATA_EMISSAO) VALUES (13, 'PED', 'PED01-13', 1, 1, 30, 30, 'S', 'N', "
        "'2026-12-01')",
        "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, CGC_CPF) VALUES (13, 'MARIA', '529.982.247-25')",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (13, 1, 1, "
        "'2026-12-14', 30)",
    });
    const struct {
        const char* serie;
        int pedido;
    } caixas[] = { { "CAIXA-A", 12 }, { "CAIXA-B", 13 } };
    // One simulated printer plays both tills. Changing the serial and setting the number back to
    // 1234 before each receipt makes both print 1235, so only the serial tells the two documents
    // apart.
    for (const auto& c : caixas) {
        impressora->definirNumeroSerie(QString::fromLatin1(c.serie));
        impressora->definirNumeroCupom(1234);
        DocumentoNoCaixa doc = pedido12();
        doc.chave = c.pedido;
        doc.numero = QStringLiteral("PED01-%1").arg(c.pedido);
        mensagens().responder({ RespSim, RespOK });
        ASSERT_TRUE(Recebe_Documento_Com_Cupom(doc)) << c.serie << mensagens().inesperadas().join(u'|').toStdString();
    }
    const auto documento = [this](const char* serie) {
        return Consulta_Valor_SQL(QStringLiteral("select CHAVE_TABELA from VEN_BASIC where TIPO_DOC = 'ECF' and "
                                                 "NR_CUPOM_FISCAL = '1235' and SERIE_ECF = ?"),
            { QString::fromLatin1(serie) })
            .toInt();
    };
    const int deA = documento("CAIXA-A"), deB = documento("CAIXA-B");
    // Guards the premise of the test: with B's key the higher one, taking the newest document with
    // number 1235 would cancel the wrong sale.
    ASSERT_GT(deB, deA);

    // Only the serial is switched back. The number is still 1235 from B's print, which is also A's
    // last coupon.
    impressora->definirNumeroSerie(QStringLiteral("CAIXA-A"));
    mensagens().responder({ RespSim, RespOK, RespOK });
    ASSERT_TRUE(Cancela_Ultimo_Cupom(QStringLiteral("LOCAL"))) << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_EQ(campo(deA, "CANCELADO"), QStringLiteral("S"));
    EXPECT_EQ(campo(deB, "CANCELADO"), QStringLiteral("N")) << "another till's sale";

    // The printer refusing leaves the documents as they are.
    impressora->definirNumeroSerie(QStringLiteral("CAIXA-B"));
    // Makes the simulated printer fail this one command, so the cancelling stops at the device and
    // B's document must keep CANCELADO at N.
    impressora->falhar(QStringLiteral("CANCELA_CUPOM"));
    mensagens().responder({ RespSim, RespOK, RespOK });
    EXPECT_FALSE(Cancela_Ultimo_Cupom(QStringLiteral("LOCAL")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Erro ao tentar cancelar o último cupom fiscal.")));
    EXPECT_EQ(campo(deB, "CANCELADO"), QStringLiteral("N"));
}

TEST_F(RecebimentoCaixa, CargaLocalDeOrdemDeServicoSomaOsItens)
{
    // The header total is set to 99 so that the two sources differ: the expected 30,00 can only
    // come from the item line, 2 units at 15.
    executarSql({ "UPDATE VEN_BASIC SET TIPO_DOC = 'OS', VR_TOTAL_LIQUIDO = 99 WHERE CHAVE_TABELA = 12" });
    DocumentoNoCaixa doc;
    ASSERT_TRUE(Carrega_Documento_Local(doc, 12));
    EXPECT_EQ(doc.numero, QStringLiteral("PED01-12"));
    EXPECT_EQ(doc.cliente, QStringLiteral("JOÃO"));
    EXPECT_EQ(doc.total, QStringLiteral("30,00"));
    EXPECT_EQ(doc.origem, QStringLiteral("LOCAL"));
    // An unknown key is reported by the return value.
    EXPECT_FALSE(Carrega_Documento_Local(doc, 999));
}

// Without the passport the operator is asked; the Norvadesk code 0 stops; without a remote base the look-up
// is refused. The NFC-e hand-over needs a loaded sale; it goes to the print dispatch, which says so when this
// installation has no NFC-e emission.
TEST_F(RecebimentoCaixa, ConsultaRemotaENFCeRecusamComMensagem)
{
    // Each step below satisfies one check so that the next one is reached: no passport, then a
    // client code of 0, then a code of 77 that gets past it and meets the missing remote base.
    // Changing their order would change which message appears.
    mensagens().responder(RespNao);
    EXPECT_FALSE(Verifica_Consulta_Remota());
    ASSERT_TRUE(
        ConfigGrava(QStringLiteral("Geral-Passaporte_Para_Tornar_Este_Sistema_Em_Remoto"), QStringLiteral("X"), {}));
    ASSERT_TRUE(ConfigGrava(QStringLiteral("FTP-CodigoClienteNorvadesk"), QStringLiteral("0"), {}));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Verifica_Consulta_Remota());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Código cliente (I.D. Norvadesk)")));
    ASSERT_TRUE(ConfigGrava(QStringLiteral("FTP-CodigoClienteNorvadesk"), QStringLiteral("77"), {}));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Verifica_Consulta_Remota());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("pedidos remotos não está disponível")));

    ASSERT_TRUE(ConfigGrava(QStringLiteral("Pedido-ExigirLayoutImpressao"), QStringLiteral("N"), {}));
    ASSERT_TRUE(
        ConfigGrava(QStringLiteral("Pedido-LayoutImpressaoSerImpresso"), QStringLiteral("5-CUPOM_ELETRONICO.LAY"), {}));
    // Two OKs for the three calls: one for the empty document, which asks for a sale to be
    // selected, and one for the missing emission.
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(Entrega_NFCe(DocumentoNoCaixa {}, true));
    // With false as second argument even a loaded order is not handed over.
    EXPECT_FALSE(Entrega_NFCe(pedido12(), false));
    // True means that the sale was handed to the print dispatch, not that an NFC-e was issued: the
    // message checked below says that emission is not available.
    EXPECT_TRUE(Entrega_NFCe(pedido12(), true));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("primeiro selecione uma venda pressionando F5")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A emissão de NFC-e não está disponível nesta instalação")));
}

} // namespace
} // namespace pellurix
