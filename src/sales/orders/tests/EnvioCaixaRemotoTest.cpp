/*
 * Sends a concluded order to the web base, a MariaDB server, and reads it back the way the store's
 * cashier does. The fixture fills one document, and each test concludes it with BtnConcluirClick,
 * then compares the reported outputs, the messages and what the web base holds. The output dialog,
 * the remote base and the wait between tries are replaced through free functions that outlive the
 * fixture, so TearDown has to put them back.
 */
#include "devices/tef/VendaRemota.h"
#include "platform/Relogio.h"
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/conclusao/ConcluiPedido.h"
#include "sales/orders/conclusao/SaidaPedido.h"
#include "sales/orders/fechamento/PagamentosPedido.h"
#include "sales/orders/tests/VendaExemplo.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "shared/remoto/Remoto.h"
#include "testsupport/BancoBaseWebTeste.h"

namespace pellurix {
namespace {

// The output dialog answered with "Enviar esta venda para o caixa(ECF) remotamente - F7" ticked.
class SaidaParaCaixaRemoto : public SaidaPedido {
public:
    std::optional<EscolhaSaida> escolher(int, bool) override
    {
        EscolhaSaida e { QStringLiteral("IMPRIMIR"), QStringLiteral("B-Pedido_Cupom_Fiscal.lay") };
        e.enviarVendaCaixaRemoto = true;
        return e;
    }
    // Reaching this is already the failure; returning true lets the conclusion run on, so the
    // test's other checks still report.
    bool imprimirGrafico(int, bool, bool) override
    {
        ADD_FAILURE() << "a sale sent to the remote cashier is not printed here";
        return true;
    }
};

// A remote counter concludes an order; the store's cashier, which reaches the sale only through the web
// base, reads it with the coupon's own reader.
class EnvioCaixaRemoto : public BancoTeste {
protected:
    // One MariaDB server for the suite (it takes seconds to start); every test starts from an empty web base.
    static void SetUpTestSuite() { servidorDaSuite = std::make_unique<ServidorMariaDbTeste>(); }
    static void TearDownTestSuite() { servidorDaSuite.reset(); }
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so it is tested here
        // before the database is used.
        if (HasFatalFailure())
            return;
        PELLURIX_EXIGE_SERVIDOR_MARIADB();
        // The server is shared and an earlier test may have left it stopped, so it is started
        // before its tables are emptied.
        ASSERT_TRUE(servidor.iniciar()) << servidor.erro().toStdString();
        ASSERT_TRUE(
            servidor.executar(QStringLiteral("DELETE FROM VEN_ITENS; DELETE FROM VEN_PLANO; DELETE FROM VEN_BASIC;")))
            << servidor.erro().toStdString();
        servidor.escreverConfigMySQL(sessao().sPastaSistema);
        sessao().sInstalacaoRemota = QStringLiteral("OK");
        remoto::definirBaseRemota(nullptr);
        remoto::definirEsperaRemota([](int) {});
        teste::prepararBancoVenda();
        ASSERT_TRUE(Executa_SQL_Transacao(
            QStringLiteral("UPDATE FUNCIONA SET VENDEDOR = 'S', ENTREGADOR = -1 WHERE CODIGO = 1"), {}));
        ASSERT_TRUE(ConfigGrava(QStringLiteral("Pedido-ExigirLayoutImpressao"), QStringLiteral("S"), {}));
        ASSERT_TRUE(ConfigGrava(QStringLiteral("FTP-CodigoClienteNorvadesk"), QStringLiteral("4321"), {}));
        definirSaidaPedido(std::make_unique<SaidaParaCaixaRemoto>());
        hoje = plataforma::hoje();
        doc.dataPedido = hoje;
        doc.iFilialVenda = doc.iFilialEstoque = 1;
        doc.cliente.C_CodigoClienteB = QStringLiteral("2");
        doc.cliente.C_NomeB = QStringLiteral("MARIA DA SILVA");
        doc.cliente.C_CodigoVen = doc.cliente.C_CodigoEnt = QStringLiteral("1");
        ItemPedido item;
        item.ORDEM_ITEM = QStringLiteral("001");
        item.CODIGO = QString::fromLatin1(teste::kCaderno);
        item.NOME = QStringLiteral("CADERNO UNIVERSITÁRIO 200 FOLHAS");
        // 3 x 12,35 = 37,05: the three values must agree, because confereUmaCopiaInteira expects
        // the quantity, the item total, the sale total and the payment to match them.
        item.quantidade = Decimal(3);
        item.valorUnitario = Decimal::fromString(u"12.35");
        item.VR_TOTAL = Decimal::fromString(u"37.05");
        item.tributos.CFOP_ITENS = QStringLiteral("5102");
        doc.TabItens << item;
        // Runs after the item is added, since the cash amount comes from what the document totals.
        ASSERT_TRUE(PagamentoUmClique(doc, TipoPagamento::Dinheiro, hoje));
    }
    void TearDown() override
    {
        definirSaidaPedido(nullptr);
        tef::definirBaseRemotaVenda(nullptr);
        // A wait function installed by a test may refer to that test's local variables, so it must
        // not stay in place afterwards.
        remoto::definirEsperaRemota({});
        remoto::definirBaseRemota(nullptr);
        BancoTeste::TearDown();
    }
    static bool pronto() { return !IsSkipped() && !HasFatalFailure(); }
    // The sale as the cashier's coupon reads it from the web base.
    tef::VendaRemotaLida lidaNoCaixa(int chave)
    {
        // Drops any substitute base the test used for sending, so the read goes to the real
        // server.
        remoto::definirBaseRemota(nullptr);
        return tef::Base_Remota_Venda_Web()->venda(chave);
    }
    // Checks the values, then the raw row counts. The counts take in whole tables, which SetUp
    // emptied, so a header or an item written twice by a retry shows as 2.
    void confereUmaCopiaInteira(int chave)
    {
        const tef::VendaRemotaLida v = lidaNoCaixa(chave);
        EXPECT_EQ(v.totalLiquido, Decimal::fromString(u"37.05"));
        EXPECT_EQ(v.nomeCliente, QStringLiteral("MARIA DA SILVA"));
        ASSERT_EQ(v.itens.size(), 1u);
        EXPECT_EQ(v.itens[0].codigoProduto, QString::fromLatin1(teste::kCaderno));
        EXPECT_EQ(v.itens[0].quantidade, Decimal(3));
        EXPECT_EQ(v.itens[0].valorTotal, Decimal::fromString(u"37.05"));
        ASSERT_EQ(v.pagamentos.size(), 1u);
        EXPECT_EQ(v.pagamentos[0].valor, Decimal::fromString(u"37.05"));
        EXPECT_EQ(
            servidor.consultar(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC")), QStringList { QStringLiteral("1") });
        EXPECT_EQ(
            servidor.consultar(QStringLiteral("SELECT COUNT(*) FROM VEN_ITENS")), QStringList { QStringLiteral("1") });
    }

    static inline std::unique_ptr<ServidorMariaDbTeste> servidorDaSuite;
    // Bound when the test object is constructed, so the server must already exist; GoogleTest runs
    // SetUpTestSuite before it builds the first fixture.
    ServidorMariaDbTeste& servidor = *servidorDaSuite;
    QDate hoje;
    DocumentoPedido doc;
};

TEST_F(EnvioCaixaRemoto, VendaConcluidaChegaAoCaixa)
{
    if (!pronto())
        return;
    mensagens().responder(RespOK); // "Venda enviada com sucesso remotamente para o Caixa(ECF) ..."
    const ResultadoConclusao r = BtnConcluirClick(doc);
    ASSERT_GT(r.chave, 0);
    EXPECT_TRUE(r.enviadaAoCaixaRemoto);
    EXPECT_EQ(r.saidas, QStringList { QStringLiteral("caixa remoto") });
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Venda enviada com sucesso remotamente")));
    EXPECT_FALSE(doc.temItens()) << "the next sale starts blank";
    confereUmaCopiaInteira(r.chave);
}

TEST_F(EnvioCaixaRemoto, ServidorParadoNoMeioDoEnvioUmaCopiaInteiraDepoisDaRepeticao)
{
    if (!pronto())
        return;
    auto morre
        = std::make_unique<BaseRemotaQueMorre>(remoto::Base_Remota_MySQL(QStringLiteral("ZConnectionMySQL")), servidor);
    // The reference survives the move, as only ownership passes on and the object keeps its
    // address. It is last used before confereUmaCopiaInteira, which drops the substitute base.
    const BaseRemotaQueMorre& base = *morre;
    remoto::definirBaseRemota(std::move(morre));
    // The server comes back during the waits between tries.
    int esperas = 0;
    remoto::definirEsperaRemota([&](int) {
        // The first wait ends with the server still down, so another try has to fail before the
        // second wait brings it back.
        if (++esperas == 2) {
            ASSERT_TRUE(servidor.iniciar()) << servidor.erro().toStdString();
        }
    });
    mensagens().responder(RespOK);
    const ResultadoConclusao r = BtnConcluirClick(doc);
    ASSERT_GT(r.chave, 0);
    // Without this check the test could pass on a send that was never interrupted.
    EXPECT_TRUE(base.matou());
    EXPECT_GE(esperas, 2);
    EXPECT_EQ(r.saidas, QStringList { QStringLiteral("caixa remoto") });
    confereUmaCopiaInteira(r.chave);
}

TEST_F(EnvioCaixaRemoto, EnvioQueFalhaDizQueOCaixaNaoRecebeuEComoEnviarDeNovo)
{
    if (!pronto())
        return;
    servidor.parar();
    mensagens().responder({ RespNao, RespOK }); // the retry question, then the failure box
    const ResultadoConclusao r = BtnConcluirClick(doc);
    ASSERT_GT(r.chave, 0) << "the sale stays saved here";
    EXPECT_EQ(r.naoFeitas, QStringList { QStringLiteral("caixa remoto") });
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O caixa NÃO recebeu esta venda")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Enviar esta venda para o caixa(ECF) remotamente - F7")));
}

TEST_F(EnvioCaixaRemoto, SemCodigoDaFirmaOEnvioERecusadoNomeandoAConfiguracao)
{
    if (!pronto())
        return;
    // Overwrites the code stored by SetUp. The server is running here, so the refusal comes from
    // the missing setting.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("FTP-CodigoClienteNorvadesk"), QString(), {}));
    mensagens().responder(RespOK);
    const ResultadoConclusao r = BtnConcluirClick(doc);
    ASSERT_GT(r.chave, 0);
    EXPECT_EQ(r.naoFeitas, QStringList { QStringLiteral("caixa remoto") });
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Código cliente (I.D. Norvadesk) não cadastrado")));
    // The refusal has to come before the sale's header reaches the web base.
    EXPECT_EQ(
        servidor.consultar(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC")), QStringList { QStringLiteral("0") });
}

} // namespace
} // namespace pellurix
