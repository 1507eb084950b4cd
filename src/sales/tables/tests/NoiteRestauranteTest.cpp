#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/MovimentoCaixa.h"
#include "platform/Relogio.h"
#include "sales/consultation/impressao/ComandaPedido.h"
#include "sales/consultation/impressao/PedidoImpressao.h"
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/conclusao/ConcluiPedido.h"
#include "sales/orders/conclusao/SaidaPedido.h"
#include "sales/orders/fechamento/PagamentosPedido.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "sales/tables/AberturaMesa.h"
#include "sales/tables/EntradaMesa.h"
#include "sales/tables/EscritaMesa.h"
#include "sales/tables/FechamentoMesa.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

// A restaurant's evening on the demo installation with its default settings: the owner registers a pizza, a
// soft drink and a cover charge, names the demo's own service product as the waiter's charge, sets ten tables
// and pizza mode, and the tables are served, joined, billed and paid through the tables core and the order
// core, as the screens call them.
namespace pellurix {
namespace {

const QString kPizza = QStringLiteral("PIZ");
const QString kRefri = QStringLiteral("REF");
const QString kCouvert = QStringLiteral("COUV");
const QString kServico = QStringLiteral("000000001.98"); // the demo's service product

using ::pellurix::teste::d;

using ::pellurix::teste::valorSql;

// The printer of the evening: the bill is the real roll, kept as its lines; nothing else is printed.
class Impressora : public SaidaPedido {
public:
    explicit Impressora(QStringList& comanda)
        : m_comanda(comanda)
    {
    }
    std::optional<EscolhaSaida> escolher(int, bool) override { return EscolhaSaida {}; }
    bool imprimirComanda(int chave, bool) override
    {
        const std::optional<PedidoImpressao> p = Prepara_Comanda(chave);
        if (!p)
            return false;
        m_comanda.clear();
        for (const LinhaComanda& l : Compoe_Comanda(*p, Dados_Comanda(*p)).linhas)
            m_comanda << l.unida();
        return true;
    }

private:
    QStringList& m_comanda;
};

class NoiteRestaurante : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, MEDIDA, CODIGO_GRUPO, DESATIVADO, "
            "FRACIONAR_QTDE, POSSUI_TAXA_DE_SERV, CST_PARA_DENTRO, CSOSN_PARA_DENTRO, CFOP_PADRAO_PARA_DENTRO, "
            "CODIGO_MERCOSUL, ESTOQUE_ATUAL_FILIAL1) VALUES ('PIZ', 'PIZ', 'PIZZA CALABRESA', 'P', 'UN', 1, 'N', 'S', "
            "'S', '000', '102', 5.102, '19059090', 20)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (301, 'PIZ', 1, 45.9)",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, MEDIDA, CODIGO_GRUPO, DESATIVADO, "
            "FRACIONAR_QTDE, POSSUI_TAXA_DE_SERV, CST_PARA_DENTRO, CSOSN_PARA_DENTRO, CFOP_PADRAO_PARA_DENTRO, "
            "CODIGO_MERCOSUL, ESTOQUE_ATUAL_FILIAL1) VALUES ('REF', 'REF', 'REFRIGERANTE LATA', 'P', 'UN', 1, 'N', "
            "'N', 'N', '000', '102', 5.102, '22021000', 50)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (302, 'REF', 1, 6)",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, MEDIDA, CODIGO_GRUPO, DESATIVADO, "
            "FRACIONAR_QTDE, POSSUI_TAXA_DE_SERV, CST_PARA_DENTRO, CSOSN_PARA_DENTRO, CFOP_PADRAO_PARA_DENTRO, "
            "CODIGO_MERCOSUL, ESTOQUE_ATUAL_FILIAL1) VALUES ('COUV', 'COUV', 'COUVERT ARTISTICO', 'S', 'UN', 1, 'N', "
            "'N', 'S', '090', '500', 5.933, '00000000', 0)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (303, 'COUV', 1, 10)",
        });
        for (const auto& [chave, conteudo] : { std::pair { "PEDIDO-NUMEROMESAS", "10" },
                 std::pair { "PEDIDO-COD_PROD_REF_SERVICO_GARCON", "000000001.98" },
                 std::pair { "PEDIDO-RAMO_PIZZARIA", "S" } })
            ASSERT_TRUE(ConfigGrava(QString::fromLatin1(chave), QString::fromLatin1(conteudo), QStringLiteral("N")));
        definirSaidaPedido(std::make_unique<Impressora>(comanda));
    }
    void TearDown() override
    {
        definirSaidaPedido(nullptr);
        BancoTeste::TearDown();
    }
    int abre(const char* mesa)
    {
        const auto m = Abre_Mesa({ QString::fromLatin1(mesa), QStringLiteral("1") }, 1);
        return m ? m->chave : 0;
    }
    // The waiter types the code (and, for a pizza, picks the fraction); the price proposed is taken.
    void lanca(int chave, const QString& codigo, const char* qtde = nullptr)
    {
        LinhaEntradaMesa l { codigo, QString(), {} };
        entrada.Resolve_Codigo(l);
        const Decimal q
            = qtde ? d(qtde) : *Decimal::parse(QString(l.quantidade).replace(QLatin1Char(','), QLatin1Char('.')));
        Insere_Item_Mesa(chave, l.codigo, q, l.unitario, entrada.Total_Linha(q, l.unitario));
    }
    QStringList linhas(int chave)
    {
        QStringList l;
        for (const ItemMesa& i : Itens_Mesa(chave))
            l << QStringLiteral("%1 %2 %3 %4")
                     .arg(i.produto, i.qtde.normalizado().toString(), i.unitario.toString(2), i.total.toString(2));
        return l;
    }
    Decimal total(int chave) { return Le_Mesa(chave)->total; }
    Decimal estoque(const QString& produto)
    {
        return Decimal::parse(
            valorSql(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = ?"), { produto }))
            .value_or(Decimal(-1));
    }
    // "Fechar Mesa F12", Sim, then the cashier takes the whole in cash on the order screen and concludes
    // (`respostas`: the boxes the conclusion is expected to show).
    ResultadoConclusao pagaEmDinheiro(int chave, std::initializer_list<int> respostas = {})
    {
        mensagens().responder(RespSim);
        mensagens().responder(respostas);
        if (!Confirma_Fechamento_Mesa(chave))
            return {};
        DocumentoPedido venda;
        if (!AlterarFromMesa(venda, chave, Le_Mesa(chave)->numero)
            || !PagamentoUmClique(venda, TipoPagamento::Dinheiro, plataforma::hoje()))
            return {};
        return BtnConcluirClick(venda);
    }

    int fracao = 3;
    EntradaMesa entrada { [] { return std::nullopt; }, [this](const QString&) { return fracao; } };
    QStringList comanda;
};

// A table with the charge, paid in cash: no fiscal setting asked for, the charge line with the tax data the
// configuration promises for it in the Federal District, and neither the charge nor a service moves stock.
TEST_F(NoiteRestaurante, MesaComTaxaPagaEmDinheiroSemConfiguracaoFiscalNemEstoqueDeServico)
{
    const int m = abre("1");
    lanca(m, kRefri, "2");
    lanca(m, kCouvert, "2");
    fracao = 2;
    lanca(m, kPizza);
    lanca(m, kPizza);
    EXPECT_EQ(Aplica_Gorjeta(m), d("6.59")) << "10 % of 45,90 + 20,00 (the drinks bear none)";
    EXPECT_EQ(valorSql(QStringLiteral("select SITUACAO_TRIB || '|' || CSOSN || '|' || CFOP_ITENS || '|' || "
                                   "ALIQUOTA_ICMS || '|' || NCM || '|' || CST_PIS_COFINS from VEN_ITENS where "
                                   "CHAVE_TABELA = ? and CODIGO_PRODUTO = ?"),
                  { m, kServico }),
        QStringLiteral("041|400|5.101|0.00|00000000|07"));

    const ResultadoConclusao r = pagaEmDinheiro(m);
    ASSERT_EQ(r.chave, m) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("Ramo de Serviço")));
    EXPECT_EQ(
        valorSql(QStringLiteral("select STATUS || '|' || VR_TOTAL_LIQUIDO from VEN_BASIC where CHAVE_TABELA = ?"), { m }),
        QStringLiteral("Q|84.49000000"));
    EXPECT_EQ(valorSql(QStringLiteral("select sum(VALOR) from VEN_PLANO where CHAVE_TABELA = ?"), { m }),
        QStringLiteral("84.49"));
    EXPECT_EQ(estoque(kPizza), Decimal(19));
    EXPECT_EQ(estoque(kRefri), Decimal(48));
    EXPECT_EQ(estoque(kCouvert), Decimal(0)) << "a service moves no stock";
    EXPECT_EQ(estoque(kServico), Decimal(0)) << "nor does the charge";
}

// The register checked, shift 01 supplied 100,00 and closed, shift 02 open with it, the restaurant's shift list
// still naming "01": a table served in the evening and paid in cash is the money of shift 02, the one open when it
// is paid, as an ordinary order of that minute is. Shift 02 closes with 112,00, what its drawer holds, and the
// closed shift 01 still balances.
TEST_F(NoiteRestaurante, MesaPagaNoTurnoDaNoiteEntraNoTurnoAbertoAoPagar)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Data_Caixa"), QStringLiteral("S"), QStringLiteral("N")));
    const auto turno = [](const char* t) {
        return DiaDeCaixa { plataforma::hoje(), QString::fromLatin1(t), QStringLiteral("LOJA"), {} };
    };
    const QString hoje = plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy"));
    mensagens().responder(RespOK);
    ASSERT_TRUE(Abre_Caixa(QStringLiteral("01"), QStringLiteral("LOJA"), hoje, {}));
    LancamentoCaixa suprimento;
    suprimento.conta = QString::number(contas_caixa::Suprimento);
    suprimento.filial = QStringLiteral("1");
    suprimento.historico = QStringLiteral("SUPRIMENTO");
    suprimento.valor = QStringLiteral("100,00");
    ASSERT_TRUE(Grava_Lancamento_Caixa(turno("01"), suprimento).chave);
    ASSERT_EQ(Grava_Fechamento_Caixa(turno("01")), ResultadoFechamento::Fechado);
    mensagens().responder(RespOK);
    ASSERT_TRUE(Abre_Caixa(QStringLiteral("02"), QStringLiteral("LOJA"), hoje, {}));

    const int m = abre("1");
    ASSERT_EQ(valorSql(QStringLiteral("select TURNO from VEN_BASIC where CHAVE_TABELA = ?"), { m }),
        QStringLiteral("01"));
    lanca(m, kRefri, "2");
    ASSERT_EQ(pagaEmDinheiro(m).chave, m) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("select TURNO from VEN_BASIC where CHAVE_TABELA = ?"), { m }),
        QStringLiteral("02"));
    EXPECT_EQ(Saldo_Dia_Caixa(turno("01")).toString(2), QStringLiteral("0.00")) << "the closed shift balances";
    Decimal fechado;
    ASSERT_EQ(Grava_Fechamento_Caixa(turno("02"), &fechado), ResultadoFechamento::Fechado);
    EXPECT_EQ(fechado.toString(2), QStringLiteral("112.00"));
}

// A table whose goods the stock lacks: the sale is refused by a message naming the product, and the table stays
// open with its lines.
TEST_F(NoiteRestaurante, FaltaDeEstoqueRecusaAVendaEAMesaContinuaAberta)
{
    executarSql({ "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 2 WHERE CODIGO = 'REF'" });
    const int m = abre("6");
    lanca(m, kRefri, "3");
    EXPECT_EQ(pagaEmDinheiro(m, { RespOK }).chave, 0);
    ASSERT_FALSE(mensagens().registros().isEmpty());
    const QString recusa = mensagens().registros().last().texto;
    EXPECT_TRUE(recusa.contains(QStringLiteral("REFRIGERANTE LATA"))) << recusa.toStdString();
    EXPECT_FALSE(recusa.contains(QStringLiteral("suporte"))) << recusa.toStdString();
    EXPECT_EQ(estoque(kRefri), Decimal(2));
    EXPECT_FALSE(Le_Mesa(m)->quitacao);
    EXPECT_EQ(linhas(m), QStringList { QStringLiteral("REF 3 6.00 18.00") });
}

// Thirds of a 45,90 pizza add up to 45,90, its 10 % follows, and the bill shows the price it was sold at.
TEST_F(NoiteRestaurante, TercosDaPizzaSomamOPrecoEAComandaMostraOPreco)
{
    const int m = abre("2");
    for (int i = 0; i < 3; ++i)
        lanca(m, kPizza);
    EXPECT_EQ(linhas(m),
        QStringList({ QStringLiteral("PIZ 0.33 45.90 15.15"), QStringLiteral("PIZ 0.33 45.90 15.15"),
            QStringLiteral("PIZ 0.34 45.90 15.60") }));
    EXPECT_EQ(Aplica_Gorjeta(m), d("4.59"));
    EXPECT_EQ(total(m), d("50.49"));

    Imprime_Previa_Mesa(m, Le_Mesa(m)->numero, QStringLiteral("VISUALIZAR"));
    const QStringList pizzas = comanda.filter(QStringLiteral("PIZ  "));
    EXPECT_EQ(pizzas,
        QStringList({ QStringLiteral("PIZ          1/3 X     45,90 =     15,15"),
            QStringLiteral("PIZ          1/3 X     45,90 =     15,15"),
            QStringLiteral("PIZ          1/3 X     45,90 =     15,60") }));
    EXPECT_TRUE(comanda.filter(QStringLiteral("Tot.Cons.:")).value(0).contains(QStringLiteral("45,90")))
        << comanda.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(comanda.filter(QStringLiteral("Servi. R$:")).value(0).contains(QStringLiteral("4,59")));
}

// The bill names the branch that serves the table, as its register calls it, and each product by its whole code.
TEST_F(NoiteRestaurante, ComandaComONomeDaFilialEOCodigoInteiro)
{
    executarSql({ "UPDATE FILIAIS SET NOME = 'CANTINA DO LAGO' WHERE CODIGO = 1" });
    const int m = abre("4");
    lanca(m, QStringLiteral("000000002.75"), "2");
    Imprime_Previa_Mesa(m, Le_Mesa(m)->numero, QStringLiteral("VISUALIZAR"));
    ASSERT_GT(comanda.size(), 8);
    EXPECT_EQ(comanda.at(1).trimmed(), QStringLiteral("CANTINA DO LAGO"));
    EXPECT_TRUE(comanda.filter(QStringLiteral("LOJA MODELO")).isEmpty()) << comanda.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(comanda.filter(QStringLiteral("000000002.75")).value(0).left(15), QStringLiteral("000000002.75   "))
        << comanda.join(QLatin1Char('\n')).toStdString();
}

// The charge follows the lines: a line deleted, changed or added brings it back to 10 % of what bears it.
TEST_F(NoiteRestaurante, ATaxaSegueAsLinhas)
{
    const int m = abre("3");
    fracao = 2;
    lanca(m, kPizza);
    lanca(m, kPizza);
    lanca(m, kCouvert, "1");
    EXPECT_EQ(Aplica_Gorjeta(m), d("5.59"));
    Exclui_Item_Mesa(m, Itens_Mesa(m)[0]); // half a pizza, 22,95
    EXPECT_EQ(linhas(m),
        QStringList({ QStringLiteral("PIZ 0.5 45.90 22.95"), QStringLiteral("COUV 1 10.00 10.00"),
            QStringLiteral("000000001.98 1 3.30 3.30") }));
    EXPECT_EQ(total(m), d("36.25"));
    Altera_Item_Mesa(m, Itens_Mesa(m)[1], d("2"), d("10"));
    EXPECT_EQ(Itens_Mesa(m)[2].total, d("4.30"));
    lanca(m, kRefri, "1");
    EXPECT_EQ(Itens_Mesa(m).last().total, d("4.30")) << "a drink bears no charge";
    EXPECT_EQ(total(m), d("53.25"));
    // The charge line changed by hand keeps its value.
    const ItemMesa taxa = Itens_Mesa(m).last();
    ASSERT_EQ(taxa.produto, kServico);
    Altera_Item_Mesa(m, taxa, d("1"), d("3"));
    EXPECT_EQ(Itens_Mesa(m).last().total, d("3.00"));
}

// Joining tables merges only lines of the same product at the same price, and the joined table has one charge
// of 10 % of all it bears.
TEST_F(NoiteRestaurante, JuntarMesasComDoisPrecosETaxas)
{
    const int destino = abre("4");
    const int origem = abre("5");
    Insere_Item_Mesa(destino, kPizza, d("1"), d("22"));
    Insere_Item_Mesa(destino, kRefri, d("1"), d("6"));
    Insere_Item_Mesa(origem, kPizza, d("1"), d("33"));
    Insere_Item_Mesa(origem, kRefri, d("2"), d("6"));
    EXPECT_EQ(Aplica_Gorjeta(destino), d("2.20"));
    EXPECT_EQ(Aplica_Gorjeta(origem), d("3.30"));
    ASSERT_TRUE(Juntar_Mesas(destino, origem));
    EXPECT_EQ(linhas(destino),
        QStringList({ QStringLiteral("PIZ 1 22.00 22.00"), QStringLiteral("REF 3 6.00 18.00"),
            QStringLiteral("PIZ 1 33.00 33.00"), QStringLiteral("000000001.98 1 5.50 5.50") }));
    EXPECT_EQ(total(destino), d("78.50"));
    EXPECT_TRUE(Le_Mesa(origem)->cancelada);
}

} // namespace
} // namespace pellurix
