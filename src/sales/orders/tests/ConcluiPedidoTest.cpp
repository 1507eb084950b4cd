/*
 * Takes an order through payment and conclusion and checks the saved rows, the outputs requested
 * and the state of the document afterwards. PagamentoUmClique or Insere_Ou_Altera_Plano fills the
 * payment plans in memory, then BtnConcluirClick validates, saves and asks the installed
 * SaidaPedido to print or issue. SaidaGravada takes the place of the real outputs and logs each
 * request as text. The fixture supplies an order that is ready except for its payment, so each
 * test adds or spoils only what it is about.
 */
#include "sales/orders/conclusao/ConcluiPedido.h"

#include "platform/Relogio.h"
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/conclusao/SaidaPedido.h"
#include "sales/orders/fechamento/PagamentosPedido.h"
#include "sales/orders/tests/VendaExemplo.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

// Records what the conclusion asked of the outputs; every one of them "happens".
class SaidaGravada : public SaidaPedido {
public:
    // The list is borrowed, not copied. It belongs to the test body, so nothing may be output once
    // that body has ended.
    explicit SaidaGravada(QStringList& pedidos)
        : m_pedidos(pedidos)
    {
    }
    bool imprimirGrafico(int chave, bool meiaPagina, bool visualizar) override
    {
        // The flags are written as 1 or 0, so a half page printed without preview under key 7
        // reads "grafico 7 1 0".
        m_pedidos << QStringLiteral("grafico %1 %2 %3").arg(chave).arg(meiaPagina).arg(visualizar);
        return true;
    }
    bool imprimirTexto(int chave, const QString& pagina, const QString& tipo) override
    {
        m_pedidos << QStringLiteral("texto %1 %2 %3").arg(chave).arg(pagina, tipo);
        return true;
    }
    bool emitirNFCe(int chave, int) override
    {
        m_pedidos << QStringLiteral("nfce %1").arg(chave);
        return true;
    }

private:
    QStringList& m_pedidos;
};

class ConcluiPedido : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        teste::prepararBancoVenda();
        // The order names employee 1 as both seller and deliverer, so he needs both roles for the
        // conclusion to accept him.
        ASSERT_TRUE(Executa_SQL_Transacao(
            QStringLiteral("UPDATE FUNCIONA SET VENDEDOR = 'S', ENTREGADOR = -1 WHERE CODIGO = 1"), {}));
        // The configured layout is printed without asking (the demo data asks).
        ASSERT_TRUE(ConfigGrava(QStringLiteral("Pedido-ExigirLayoutImpressao"), QStringLiteral("N"), {}));
        hoje = plataforma::hoje();
        doc.dataPedido = hoje;
        doc.iFilialVenda = doc.iFilialEstoque = 1;
        doc.cliente.C_CodigoClienteB = QStringLiteral("2");
        doc.cliente.C_NomeB = QStringLiteral("MARIA DA SILVA");
        doc.cliente.C_CodigoVen = doc.cliente.C_CodigoEnt = QStringLiteral("1");
        // The line is built by hand, without the item entry, so its total must agree with its
        // parts: 2 x 25 = 50.
        ItemPedido item;
        item.ORDEM_ITEM = QStringLiteral("001");
        item.CODIGO = QString::fromLatin1(teste::kCaderno);
        item.NOME = QStringLiteral("CADERNO UNIVERSITÁRIO 200 FOLHAS");
        item.quantidade = Decimal(2);
        item.valorUnitario = Decimal(25);
        item.VR_TOTAL = Decimal(50);
        item.tributos.CFOP_ITENS = QStringLiteral("5102");
        doc.TabItens << item;
    }
    void TearDown() override
    {
        // The installed output outlives a single test, so it is removed here; otherwise the next
        // test would inherit one that writes to a list already gone.
        definirSaidaPedido(nullptr);
        BancoTeste::TearDown();
    }
    QDate hoje;
    DocumentoPedido doc;
};

TEST_F(ConcluiPedido, UmCliqueGravaImprimeEDeixaODocumentoEmBranco)
{
    ASSERT_TRUE(ConfigGrava(
        QStringLiteral("Pedido-LayoutImpressaoSerImpresso"), QStringLiteral("6-MEIA_PAGINA.LAY"), QStringLiteral("N")));
    QStringList saidas;
    definirSaidaPedido(std::make_unique<SaidaGravada>(saidas));
    // Only fills the plan and the cash value in the document; the rows in the database come from
    // the conclusion below.
    ASSERT_TRUE(PagamentoUmClique(doc, TipoPagamento::Dinheiro, hoje));
    ASSERT_EQ(doc.TabPlanos.size(), 1);
    EXPECT_EQ(doc.TabPlanos[0].VR_LIQ, Decimal(50));
    EXPECT_EQ(doc.fechamento.C_VrDinheiro, Decimal(50));

    const ResultadoConclusao r = BtnConcluirClick(doc);
    // A key above zero means the order was saved; a refused conclusion returns 0.
    ASSERT_GT(r.chave, 0);
    EXPECT_EQ(r.numero, QStringLiteral("PED01-1"));
    // The half page layout must give exactly one graphic request, with meiaPagina 1 and visualizar
    // 0.
    EXPECT_EQ(saidas, QStringList { QStringLiteral("grafico %1 1 0").arg(r.chave) });
    EXPECT_TRUE(r.naoFeitas.isEmpty());
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select count(*) from DUP_REC")).toInt(), 0) << "paid in cash";
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select VALOR from VEN_PLANO")).toString(), QStringLiteral("50"));
    // A blank document for the next sale.
    EXPECT_FALSE(doc.temItens());
    EXPECT_TRUE(doc.TabPlanos.isEmpty());
    // The key of the order just saved survives the blanking of the document.
    EXPECT_EQ(doc.iChaveUltimoDocumento, r.chave);
    EXPECT_TRUE(doc.fechamento.C_TotalLiq.isZero());
}

// No SaidaGravada is installed here. The order must still be saved, with the layout listed in
// naoFeitas and the user told, because a missing output doesn't undo the sale.
TEST_F(ConcluiPedido, SaidaQueNaoExisteNaEstacaoEDitaNuncaFingida)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Pedido-LayoutImpressaoSerImpresso"),
        QStringLiteral("9-Meia_Pagina_Matricial.lay"), QStringLiteral("N")));
    ASSERT_TRUE(PagamentoUmClique(doc, TipoPagamento::Pix, hoje));
    mensagens().responder(RespOK);
    const ResultadoConclusao r = BtnConcluirClick(doc);
    ASSERT_GT(r.chave, 0);
    EXPECT_TRUE(r.saidas.isEmpty());
    EXPECT_EQ(r.naoFeitas, QStringList { QStringLiteral("9-Meia_Pagina_Matricial.lay") });
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("não está disponível nesta estação e não foi feita")));
}

// The direct print with no layout configured, or one whose name no output knows: the saved order says it was
// not printed, never passes in silence.
TEST_F(ConcluiPedido, ImpressaoDiretaSemLeiauteConhecidoEDita)
{
    const struct {
        const char* layout;
        const char* naoFeita;
        const char* mensagem;
    } casos[] = {
        { "", "impressão direta", "nenhum leiaute padrão para impressão direta está configurado" },
        { "PEDIDO_ANTIGO.LAY", "PEDIDO_ANTIGO.LAY", "não está disponível nesta estação e não foi feita" },
    };
    QStringList saidas;
    definirSaidaPedido(std::make_unique<SaidaGravada>(saidas));
    // A successful conclusion blanks doc, so each case starts again from this copy.
    const DocumentoPedido pedido = doc;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.layout);
        doc = pedido;
        ASSERT_TRUE(ConfigGrava(
            QStringLiteral("Pedido-LayoutImpressaoSerImpresso"), QString::fromUtf8(c.layout), QStringLiteral("N")));
        ASSERT_TRUE(PagamentoUmClique(doc, TipoPagamento::Dinheiro, hoje));
        // Drops the messages of earlier cases, so that exibiu can only match one shown by this
        // conclusion.
        mensagens().limpar();
        mensagens().responder(RespOK);
        const ResultadoConclusao r = BtnConcluirClick(doc);
        ASSERT_GT(r.chave, 0);
        EXPECT_TRUE(r.saidas.isEmpty());
        EXPECT_EQ(r.naoFeitas, QStringList { QString::fromUtf8(c.naoFeita) });
        EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(c.mensagem)));
    }
    // An output was available all along, yet it must not be called for a layout that is empty or
    // unknown.
    EXPECT_TRUE(saidas.isEmpty());
}

TEST_F(ConcluiPedido, CupomEletronicoEmiteANFCeDoPedido)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Pedido-LayoutImpressaoSerImpresso"), QStringLiteral("CUPOM_ELETRONICO.LAY"),
        QStringLiteral("N")));
    QStringList saidas;
    definirSaidaPedido(std::make_unique<SaidaGravada>(saidas));
    ASSERT_TRUE(PagamentoUmClique(doc, TipoPagamento::CartaoDeb, hoje));
    const ResultadoConclusao r = BtnConcluirClick(doc);
    ASSERT_GT(r.chave, 0);
    // The electronic coupon goes to emitirNFCe alone, with the key of the saved order; no printed
    // copy is requested besides it.
    EXPECT_EQ(saidas, QStringList { QStringLiteral("nfce %1").arg(r.chave) });
}

// Each case spoils a copy of the good order in one way and names the title of the message that
// must stop it. After the first case, preparar pays before it does the damage, so the payment
// itself was made on a sound order.
TEST_F(ConcluiPedido, RecusasDeixamODocumentoComoEstava)
{
    struct Caso {
        const char* nome;
        std::function<void(DocumentoPedido&)> preparar;
        const char* titulo;
    };
    const Caso casos[] = {
        { "sem pagamento", [](DocumentoPedido&) {}, "FUNCIONÁRIO/VENDEDOR" },
        { "sem itens",
            [&](DocumentoPedido& d) {
                PagamentoUmClique(d, TipoPagamento::Dinheiro, hoje);
                d.TabItens.clear();
            },
            "CRIAR NOVO DOCUMENTO" },
        { "vendedor que não vende",
            [&](DocumentoPedido& d) {
                PagamentoUmClique(d, TipoPagamento::Dinheiro, hoje);
                d.cliente.C_CodigoVen = QStringLiteral("99");
            },
            "FUNCIONÁRIO/VENDEDOR" },
        { "planos que não fecham",
            [&](DocumentoPedido& d) {
                PagamentoUmClique(d, TipoPagamento::Dinheiro, hoje);
                // One short of the net total: the plans add up to 49 against 50.
                d.TabPlanos[0].VR_LIQ = Decimal(49);
            },
            "ERRO TOTAIS PLANOS / Total Líquido Documento" },
        { "total zero",
            [&](DocumentoPedido& d) {
                PagamentoUmClique(d, TipoPagamento::Dinheiro, hoje);
                // The discount eats the whole total: 50 - 50 = 0. The plan line was paid as 50, so
                // this case also fixes that the zero total is reported before any mismatch of the
                // plans.
                d.fechamento.C_DescVr = Decimal(50);
            },
            "TOTAL LÍQUIDO" },
    };
    for (const Caso& c : casos) {
        DocumentoPedido d = doc;
        c.preparar(d);
        mensagens().limpar();
        mensagens().responder(RespOK);
        EXPECT_EQ(BtnConcluirClick(d).chave, 0) << c.nome;
        ASSERT_FALSE(mensagens().registros().isEmpty()) << c.nome;
        // The first message is the one that tells which check refused the order, so a later one
        // doesn't count.
        EXPECT_EQ(mensagens().registros().first().titulo, QString::fromUtf8(c.titulo)) << c.nome;
        EXPECT_TRUE(d.temItens() || QLatin1String(c.nome) == QLatin1String("sem itens")) << c.nome;
    }
    // Counted once after the loop: none of the refusals may have left an order in the database.
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select count(*) from VEN_BASIC")).toInt(), 0);
}

} // namespace
} // namespace pellurix

namespace pellurix {
namespace {

// In express mode the user types one value per kind of payment and cash covers the rest. With
// goods of 100 and freight of 20, a card value of 50 gives two lines, 50 for the card and 120 - 50
// = 70 in cash.
TEST_F(ConcluiPedido, PagamentoExpressoUmaLinhaPorTipoMaisODinheiro)
{
    doc.TabItens[0].quantidade = Decimal(4);
    doc.TabItens[0].VR_TOTAL = Decimal(120) - Decimal(20); // 100,00 of goods
    doc.fechamento.C_VrFrete = Decimal(20); // net total 120,00
    doc.fechamento.sModoPagamento = QStringLiteral("EXPRESSA");
    ASSERT_TRUE(Insere_Ou_Altera_Plano(doc, TipoPagamento::CartaoCred, Decimal(50), hoje));
    ASSERT_EQ(doc.TabPlanos.size(), 2);
    EXPECT_EQ(doc.TabPlanos[0].CODIGO, 4);
    EXPECT_EQ(doc.TabPlanos[0].VR_LIQ, Decimal(50));
    EXPECT_EQ(doc.TabPlanos[1].CODIGO, 1);
    EXPECT_EQ(doc.TabPlanos[1].VR_LIQ, Decimal(70));
    // Clearing the card value removes its line; the cash line takes the whole total.
    ASSERT_TRUE(Insere_Ou_Altera_Plano(doc, TipoPagamento::CartaoCred, Decimal(0), hoje));
    // Has to run before the next call, which passes C_VrDinheiro as the value of the cash line.
    // With the card line gone, that line must end at the full 120.
    CalculaTotaisFechamento(doc);
    ASSERT_TRUE(Insere_Ou_Altera_Plano(doc, TipoPagamento::Dinheiro, doc.fechamento.C_VrDinheiro, hoje));
    ASSERT_EQ(doc.TabPlanos.size(), 1);
    EXPECT_EQ(doc.TabPlanos[0].CODIGO, 1);
    EXPECT_EQ(doc.TabPlanos[0].VR_LIQ, Decimal(120));
    // A kind without any plan of its nature is refused.
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("UPDATE PLANOS_PG SET NATUREZA = 'DINHEIRO' WHERE NATUREZA = 'PIX'"), QStringLiteral("teste")));
    // The update above gave the PIX plans another nature, so no plan is left for this kind.
    EXPECT_FALSE(PagamentoUmClique(doc, TipoPagamento::Pix, hoje));
    EXPECT_EQ(mensagemPlanoPadraoAusente(TipoPagamento::Pix),
        QStringLiteral("Atenção!||Não foi encontrado o Plano de Pagamento Padrão de PIX do sistema.||Cadastre um Plano "
                       "de Pagamento com natureza \"PIX\" para usar esse tipo de pagamento expresso."));
}

} // namespace
} // namespace pellurix
