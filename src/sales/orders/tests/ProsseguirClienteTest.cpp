/*
 * Exercises the proceed step that takes an order from its items towards the client or closing tab.
 * Each test types items into a shared document, sets configuration or database rows, clicks
 * through BtnProsseguirParaCliClick, and then checks both the returned result (advanced or not,
 * tab, field to focus) and what the click changed in the document. Dialogs are scripted, so
 * answers have to be set before the click that consumes them.
 */
#include "sales/orders/ProsseguirCliente.h"

#include "PedidoTeste.h"
#include "sales/orders/PassoCliente.h"
#include "shared/core/Sessao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"

namespace pellurix {
namespace {

class TipoDocumentoTeste : public InteracaoProsseguir {
public:
    // An empty optional plays the user leaving the dialog without choosing.
    std::optional<TipoDocumento> resposta = TipoDocumento::Pedido;
    int perguntas = 0;
    std::optional<TipoDocumento> confirmarTipoDocumento(TipoDocumento) override
    {
        // Counted even when the answer is empty, so a test can tell how often the dialog was
        // raised.
        ++perguntas;
        return resposta;
    }
};

// Items of 45,00 and 55,00 bearing the service fee and one of 20,00 that does not; SERV is the waiter's
// service product.
class Prosseguir : public PedidoTeste {
protected:
    void SetUp() override
    {
        PedidoTeste::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the inserts would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // PRATO bears the fee and SERV does not. SERV also gets a 12% ICMS rate, which the service
        // test needs, and VERA (7) is a salesperson other than the logged user.
        executarSql({
            "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, DESATIVADO, FRACIONAR_QTDE, "
            "POSSUI_TAXA_DE_SERV, "
            "CST_PARA_DENTRO, CSOSN_PARA_DENTRO, CFOP_PADRAO_PARA_DENTRO) VALUES ('PRATO', 'PRATO FEITO', 'UN', 1, "
            "'N', "
            "'N', 'S', '000', '102', 5.102)",
            "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, DESATIVADO, FRACIONAR_QTDE, "
            "POSSUI_TAXA_DE_SERV, "
            "CST_PARA_DENTRO, CSOSN_PARA_DENTRO, CFOP_PADRAO_PARA_DENTRO) VALUES ('SERV', 'TAXA DE SERVICO', 'UN', 1, "
            "'N', 'N', 'N', '090', '102', 5.102)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (201, 'PRATO', 1, 45)",
            "INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL, CODIGO_TRIBUTO, ALIQ_ICMS_INTERNA, "
            "PERCENT_REDUC_BC_ICMS) VALUES ('SERV', 1, '01', 12, 0)",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO, VENDEDOR) values (7, 'VERA', 1, 'N', 'S')",
        });
        passo = std::make_unique<PassoCliente>(doc);
        prosseguir = std::make_unique<ProsseguirCliente>(doc, *entrada, *passo, tipo);
    }

    // Leaves lines of 45, 55 and 20. Price and total of the last two are written straight into the
    // stored lines, so the sums don't depend on how typing priced them.
    void tresItens()
    {
        ASSERT_TRUE(digitaItem(QStringLiteral("PRATO")));
        doc.linha.valorUnitario = Decimal(55);
        ASSERT_TRUE(digitaItem(QStringLiteral("PRATO")));
        ASSERT_TRUE(digitaItem(QStringLiteral("FAB1")));
        doc.TabItens[1].valorUnitario = Decimal(55);
        doc.TabItens[1].VR_TOTAL = Decimal(55);
        doc.TabItens[2].valorUnitario = Decimal(20);
        doc.TabItens[2].VR_TOTAL = Decimal(20);
    }

    // Members are destroyed in reverse order, so prosseguir goes before the passo and tipo it was
    // built with.
    TipoDocumentoTeste tipo;
    std::unique_ptr<PassoCliente> passo;
    std::unique_ptr<ProsseguirCliente> prosseguir;
};

TEST_F(Prosseguir, ServicoDoGarcomUmaVezSobreOsOutrosItens)
{
    config("PEDIDO-COD_PROD_REF_SERVICO_GARCON", "SERV");
    config("PEDIDO-GORJETA_GARCON_AUTOMATICO", "S");
    tresItens();
    // The second pass proves that proceeding again replaces the charge: still four lines, numbered
    // 004, and still 10.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        const ResultadoProsseguir r = prosseguir->BtnProsseguirParaCliClick();
        EXPECT_TRUE(r.avancou);
        EXPECT_EQ(r.aba, AbaPedido::Cliente);
        ASSERT_EQ(doc.TabItens.size(), 4);
        const ItemPedido& servico = doc.TabItens.last();
        EXPECT_EQ(servico.CODIGO, QStringLiteral("SERV"));
        EXPECT_EQ(servico.ORDEM_ITEM, QStringLiteral("004"));
        // 10% of 45 + 55 = 100; the line of 20 stays out of the base.
        EXPECT_EQ(servico.VR_TOTAL, Decimal(10));
        EXPECT_EQ(servico.tributos.CST_PIS_COFINS, QStringLiteral("07"));
        // The demo shop is in the Federal District: the charge is not taxed there, as the configuration says.
        EXPECT_EQ(servico.tributos.SITUACAO_TRIB + servico.tributos.CSOSN + servico.tributos.CFOP_ITENS,
            QStringLiteral("0414005.101"));
        // Zero although SERV has a 12% rate on file; the same rate counts once the state changes
        // below.
        EXPECT_TRUE(servico.tributos.VR_ICMS.isZero());
    }
    EXPECT_EQ(tipo.perguntas, 2) << "order or quote is asked at each proceed while including";
    EXPECT_EQ(doc.cliente.C_CodigoVen, QStringLiteral("001")) << "the logged user sells when nobody is named";
    EXPECT_EQ(doc.cliente.C_CodigoEnt, QStringLiteral("1"));
    EXPECT_EQ(doc.cliente.C_NomeEntregador, QStringLiteral("TÉCNICO"));

    // The button recomputes from scratch too; in another state the charge bears its product's ICMS.
    config("EMPRESA-UF", "GO");
    Insere_Gorjeta(doc, 0, Decimal());
    ASSERT_EQ(doc.TabItens.size(), 4);
    // 12% of the charge of 10,00 is 1,20, written here as 12 with one decimal place.
    EXPECT_EQ(doc.TabItens.last().tributos.VR_ICMS, Decimal::fromUnidades(12, 1));
}

TEST_F(Prosseguir, RecusasVoltamAosItens)
{
    ASSERT_TRUE(digitaItem(QStringLiteral("P100")));

    // Esc in the type dialog keeps the screen where it is.
    tipo.resposta = std::nullopt;
    EXPECT_FALSE(prosseguir->BtnProsseguirParaCliClick().avancou);
    // With a type chosen again, the next click gets past the dialog and reaches the permission
    // check.
    tipo.resposta = TipoDocumento::Orcamento;

    // A quote needs ORC_CRIAR.
    executarSql({ "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (2, 'BETO', 1, 'N')" });
    sessao().iCodigoUsuario = 2;
    // Queued ahead of the click: the prompt raised for the missing permission is cancelled, which
    // turns the click into a refusal.
    entradas().cancelar();
    ResultadoProsseguir r = prosseguir->BtnProsseguirParaCliClick();
    EXPECT_FALSE(r.avancou);
    EXPECT_EQ(r.foco, QStringLiteral("C_CodigoItem"));
    EXPECT_EQ(entradas().registros().last().pedido.inicial, QStringLiteral("ORC_CRIAR"));

    // 1,5 of a product that is not sold in fractions.
    sessao().iCodigoUsuario = 1;
    // User 1 is back first, so that the permission refusal can't hide the fraction check; 15 with
    // one decimal place is 1,5.
    doc.TabItens[0].quantidade = Decimal::fromUnidades(15, 1);
    mensagens().responder(RespOK);
    r = prosseguir->BtnProsseguirParaCliClick();
    EXPECT_FALSE(r.avancou);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("PRODUTO NÃO FRACIONADO"));
    EXPECT_TRUE(mensagens().registros().last().texto.contains(QStringLiteral("código P100")));
}

// Without stopping on the client tab the client data are checked at once: user 1 is no salesperson.
TEST_F(Prosseguir, VendedorConferidoQuandoNaoParaNoCliente)
{
    config("Pedido-FocarTelaCliente", "N");
    executarSql({ "update FUNCIONA set VENDEDOR = 'N' where CODIGO = 1" });
    ASSERT_TRUE(digitaItem(QStringLiteral("P100")));
    doc.cliente.C_Data_Ped = QStringLiteral("13/12/2026");
    mensagens().responder(RespOK);
    ResultadoProsseguir r = prosseguir->BtnProsseguirParaCliClick();
    EXPECT_EQ(r.aba, AbaPedido::Cliente);
    // The result moves to the client tab and points at the salesperson field, the one to correct.
    EXPECT_EQ(r.foco, QStringLiteral("C_CodigoVen"));
    EXPECT_TRUE(mensagens().registros().last().texto.endsWith(QStringLiteral("MSG-18052017120117")));

    // Another code typed: its name follows it.
    doc.cliente.C_CodigoVen = QStringLiteral("007");
    r = prosseguir->BtnProsseguirParaCliClick();
    // 007 finds employee 7, so the check passes and the click goes straight to the closing.
    EXPECT_EQ(r.aba, AbaPedido::Fechamento);
    EXPECT_TRUE(r.avancou);
    EXPECT_EQ(doc.cliente.C_NomeVendedor, QStringLiteral("VERA"));
}

// Express payment: a new order reaches the closing with one cash line for its net total (once); a saved
// one shows its lines in the payment fields by their plans' natures.
TEST_F(Prosseguir, PagamentoExpresso)
{
    doc.fechamento.sModoPagamento = QStringLiteral("EXPRESSA");
    ASSERT_TRUE(digitaItem(QStringLiteral("P100")));
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_TRUE(prosseguir->BtnProsseguirParaCliClick().avancou);
        // Still one line after the second pass: the cash line is not added again.
        ASSERT_EQ(doc.TabPlanos.size(), 1);
        EXPECT_EQ(doc.TabPlanos[0].CODIGO, 1);
        EXPECT_EQ(doc.TabPlanos[0].VR_LIQ, Decimal(50));
    }

    // Editing a saved order takes the other path, where the existing payment lines are kept and
    // only read.
    doc.Operacao = OperacaoDocumento::Alterando;
    doc.TabPlanos = { PlanoPedido { 7, QStringLiteral("CREDIÁRIO"), {}, Decimal(30), 1 },
        PlanoPedido { 8, QStringLiteral("BOLETO"), {}, Decimal(15), 2 },
        PlanoPedido { 6, QStringLiteral("PIX"), {}, Decimal(5), 3 } };
    // A leftover amount with no cash line behind it; it must end up zero, which shows the fields
    // are refilled and not added to.
    doc.fechamento.C_VrDinheiro = Decimal(99);
    ASSERT_TRUE(prosseguir->BtnProsseguirParaCliClick().avancou);
    // CREDIÁRIO 30 and BOLETO 15 share the same field, giving 45, while PIX keeps its 5 apart.
    EXPECT_EQ(doc.fechamento.C_VrPrazo, Decimal(45));
    EXPECT_EQ(doc.fechamento.C_VrPIX, Decimal(5));
    EXPECT_EQ(doc.fechamento.C_VrDinheiro, Decimal());
    EXPECT_EQ(doc.TabPlanos.size(), 3);
}

} // namespace
} // namespace pellurix
