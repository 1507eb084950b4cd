#include "platform/Relogio.h"
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/gravacao/GravaPedido.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "sales/orders/tests/VendaExemplo.h"
#include "sales/returns/Troca.h"
#include "services/CicloOS.h"
#include "services/GravacaoOS.h"
#include "services/tests/OrdemServicoExemplo.h"
#include "shared/config/Configuracao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "stock/Inventario.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

// What a document moved is what its reversal gives back: the stock ledger's rows of the document, whatever the
// settings, the product holding the stock or the recipe are when it is cancelled, altered, returned or reopened; a
// part of a line returned gives back the difference of what stays moved, so a line returned unit by unit ends where it
// began; and the stock of a past day is today's less what moved after it, by the day it moved.
namespace pellurix {
namespace {

using teste::kCaderno;

class EstoquePeloRazao : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
        teste::prepararBancoVenda();
        executarSql({
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, MEDIDA, ESTOQUE_ATUAL_FILIAL1) VALUES ('CAF', "
            "'CAF', 'CAFE', 'P', 'UN', 100)",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, MEDIDA, ESTOQUE_ATUAL_FILIAL1) VALUES ('BASE', "
            "'BASE', 'CAFE A GRANEL', 'P', 'UN', 100)",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, MEDIDA, ESTOQUE_ATUAL_FILIAL1) VALUES ('BASE2', "
            "'BASE2', 'CAFE EM GRAO', 'P', 'UN', 100)",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, MEDIDA, ESTOQUE_ATUAL_FILIAL1) VALUES ('ACU', "
            "'ACU', 'ACUCAR', 'P', 'UN', 100)",
            "INSERT INTO SUB_PRODUTO (CODIGO, NOME, ESTOQUE_ATUAL_FILIAL1) VALUES ('SPK', 'CANA', 50)",
            "INSERT INTO SUB_PRODUTO_ITENS (CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE_UTILIZADA) VALUES ('ACU', 'SPK', "
            "1.5)",
        });
    }

    static void configurar(const char* chave, const char* valor)
    {
        ASSERT_TRUE(ConfigGrava(QString::fromLatin1(chave), QString::fromLatin1(valor), QStringLiteral("N")));
    }
    static QString estoque(const char* codigo, const char* tabela = "PRODUTOS")
    {
        return Decimal::fromString(
            teste::valorSql(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from %1 where CODIGO = ?").arg(QLatin1String(tabela)),
                { QString::fromLatin1(codigo) }))
            .toString(2);
    }

    // An order of `qtde` of the product, paid in cash.
    int vender(const char* codigo, const char* qtde)
    {
        PedidoParaGravar p = teste::vendaExemplo(plataforma::hoje());
        ItemParaGravar& item = p.itens[0];
        item.codigo = QString::fromLatin1(codigo);
        item.nome = item.codigo;
        item.qtde = Decimal::fromString(QString::fromLatin1(qtde));
        item.vrUnit = Decimal(10);
        item.vrTotal = (item.qtde * item.vrUnit).arredondado(2, Arredondamento::MeioParaCima);
        p.totalProdutos = p.totalLiquido = p.vrDinheiro = item.vrTotal;
        p.planos = { LinhaPagamento { 1, 1, QStringLiteral("A VISTA"), plataforma::hoje(), item.vrTotal, QChar() } };
        const ResultadoGravacaoPedido r = GravarPed(p);
        EXPECT_TRUE(r.gravado()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
        return r.chave;
    }
    static void cancelar(int chave) { ASSERT_TRUE(Cancela_Documento(chave, false)); }
    // The saved order with its one line changed to `qtde`, paid in cash.
    void alterar(int chave, int qtde)
    {
        DocumentoPedido d;
        ASSERT_TRUE(AlterarFromCaixa(d, chave, teste::valorSql(QStringLiteral("select NR_PED_ORC_OS from VEN_BASIC "
                                                                            "where CHAVE_TABELA = ?"),
                                                  { chave })));
        ItemPedido& item = d.TabItens[0];
        item.quantidade = Decimal(qtde);
        item.VR_TOTAL = Decimal(25 * qtde);
        d.fechamento.C_TotalProd = d.fechamento.C_TotalLiq = item.VR_TOTAL;
        d.TabPlanos = { PlanoPedido { teste::kPlanoBoleto, QStringLiteral("BOLETO"), plataforma::hoje().addDays(30),
            item.VR_TOTAL, 1 } };
        ASSERT_TRUE(AlteraPed_Master(d).gravado()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    }
    // `qtde` of the sale's first line back, the client's credit told.
    void devolver(int chave, const char* qtde)
    {
        trocas::Devolucao d;
        d.codigoCliente = teste::valorSql(
            QStringLiteral("select CODIGO_CLIENTE from VEN_BASIC where CHAVE_TABELA = ?"), { chave })
                              .toInt();
        d.textoFilial = QStringLiteral("001 - MATRIZ");
        d.vendidos = trocas::Itens_Da_Venda(chave);
        ASSERT_FALSE(trocas::Devolve_Item(d, 0, Decimal::fromString(QString::fromLatin1(qtde))).has_value());
        mensagens().responder(RespOK);
        trocas::Grava_Troca(d);
        mensagens().limpar();
    }
    // A service order of `qtde` parts, saved today and closed on `fechamento`.
    int ordemDeServico(const char* peca, const char* qtde)
    {
        DocumentoOS d = teste::ordemServicoExemplo(kTipoOS, QString::fromLatin1(peca), QStringLiteral("PECA"),
            Decimal::fromString(QString::fromLatin1(qtde)), Decimal(2), Decimal(34));
        d.planos << PlanoOS { 1, {}, d.data, Decimal(40), false };
        mensagens().responder(RespOK);
        EXPECT_TRUE(GravarOS(d));
        mensagens().limpar();
        return d.chave;
    }
    bool fecharOS(int chave)
    {
        mensagens().responder({ RespOK, RespSim, RespOK });
        entradas().digitar(plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")));
        const bool fechou = Fechar_OS([chave](const QString&) { return chave; });
        mensagens().limpar();
        return fechou;
    }
    static void dia(int dia) { plataforma::fixarRelogio(QDateTime(QDate(2026, 3, dia), QTime(9, 0))); }
    static QString inventario(const char* codigo, int dia)
    {
        estoque::FiltroInventario filtro;
        filtro.data = QDate(2026, 3, dia);
        filtro.listarZero = filtro.listarNegativo = true;
        for (const estoque::LinhaInventario& l : estoque::Seleciona_Inventario(filtro))
            if (l.codigo == QLatin1String(codigo))
                return l.saldoNaData.toString(2);
        return QStringLiteral("(não listado)");
    }
};

// Each reversal gives back what its document took, whatever the setting says when it runs.
TEST_F(EstoquePeloRazao, ReversaoDevolveOQueODocumentoTirou)
{
    // A service order closed with its stock setting off took nothing: a unit of it returned gives nothing back.
    configurar("OS-Atualizar_Estoque_Fechamento", "N");
    const int os = ordemDeServico("CAF", "3");
    ASSERT_TRUE(fecharOS(os));
    EXPECT_EQ(estoque("CAF"), teste::t("100.00"));
    devolver(os, "1");
    EXPECT_EQ(estoque("CAF"), teste::t("100.00"));

    // An order saved while orders took no stock, cancelled after they do: nothing comes back.
    configurar("Pedido-Bx_Estoque_Pedido", "N");
    const int semEstoque = vender("CAF", "2");
    configurar("Pedido-Bx_Estoque_Pedido", "S");
    cancelar(semEstoque);
    EXPECT_EQ(estoque("CAF"), teste::t("100.00"));

    // An order that took 4, cancelled after orders stopped taking stock: the 4 come back.
    const int comEstoque = vender("CAF", "4");
    EXPECT_EQ(estoque("CAF"), teste::t("96.00"));
    configurar("Pedido-Bx_Estoque_Pedido", "N");
    cancelar(comEstoque);
    EXPECT_EQ(estoque("CAF"), teste::t("100.00"));

    // An order saved taking nothing and altered from 2 to 3 after orders take stock: the 3 leave, nothing came back.
    const int alterado = vender(kCaderno, "2");
    EXPECT_EQ(estoque(kCaderno), teste::t("40.00"));
    configurar("Pedido-Bx_Estoque_Pedido", "S");
    alterar(alterado, 3);
    EXPECT_EQ(estoque(kCaderno), teste::t("37.00"));
}

// The register changed between the sale and its reversal: what comes back is what the sale took, from where it took it.
TEST_F(EstoquePeloRazao, CadastroMudadoDepoisDaVenda)
{
    // 4 coffees sold from BASE's stock (2 a unit), the holder changed to BASE2, the sale cancelled.
    executarSql({ "UPDATE PRODUTOS SET PRODUTO_BAIXA = 'BASE', QTDE_BAIXA_PROD = 2 WHERE CODIGO = 'CAF'" });
    const int venda = vender("CAF", "4");
    EXPECT_EQ(estoque("BASE"), teste::t("92.00"));
    executarSql({ "UPDATE PRODUTOS SET PRODUTO_BAIXA = 'BASE2' WHERE CODIGO = 'CAF'" });
    cancelar(venda);
    EXPECT_EQ(estoque("BASE") + QLatin1Char('|') + estoque("BASE2"), teste::t("100.00|100.00"));

    // 2 sugars made of 1,5 of cane each, the recipe changed to 2, the sugars returned.
    const int acucar = vender("ACU", "2");
    EXPECT_EQ(estoque("SPK", "SUB_PRODUTO"), teste::t("47.00"));
    executarSql({ "UPDATE SUB_PRODUTO_ITENS SET QTDE_UTILIZADA = 2 WHERE CODIGO_PRODUTO = 'ACU'" });
    devolver(acucar, "2");
    EXPECT_EQ(estoque("SPK", "SUB_PRODUTO"), teste::t("50.00"));
}

// A sub-product's column keeps two places: 3 units of a product held at 0,335 a unit, or made of 0,333, sold and
// returned one at a time, end where they began.
TEST_F(EstoquePeloRazao, LinhaDevolvidaUmaAUmaVoltaAoQueEra)
{
    executarSql({ "INSERT INTO SUB_PRODUTO (CODIGO, NOME, ESTOQUE_ATUAL_FILIAL1) VALUES ('SPH', 'GRAO', 20)",
        "UPDATE PRODUTOS SET PRODUTO_BAIXA = 'SPH', QTDE_BAIXA_PROD = 0.335 WHERE CODIGO = 'CAF'",
        "INSERT INTO SUB_PRODUTO_ITENS (CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE_UTILIZADA) VALUES ('BASE', 'SPH', "
        "0.333)" });
    const struct {
        const char* produto;
        const char* vendido;
    } casos[] = { { "CAF", "18.99" }, { "BASE", "19.00" } };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.produto);
        executarSql({ "UPDATE SUB_PRODUTO SET ESTOQUE_ATUAL_FILIAL1 = 20 WHERE CODIGO = 'SPH'" });
        const int venda = vender(c.produto, "3");
        EXPECT_EQ(estoque("SPH", "SUB_PRODUTO"), teste::t(c.vendido));
        for (int i = 0; i < 3; ++i)
            devolver(venda, "1");
        EXPECT_EQ(estoque("SPH", "SUB_PRODUTO"), teste::t("20.00"));
    }
}

// The stock of a past day: what the shop held that day, whatever was altered or returned after it.
TEST_F(EstoquePeloRazao, InventarioDeUmDiaPeloDiaEmQueOEstoqueMoveu)
{
    // An order of 4 notebooks on the 5th, altered to 2 on the 10th: the 5th and the 7th held 36.
    dia(5);
    const int pedido = vender(kCaderno, "4");
    dia(10);
    alterar(pedido, 2);
    EXPECT_EQ(estoque(kCaderno), teste::t("38.00"));
    EXPECT_EQ(inventario(kCaderno, 4), teste::t("40.00"));
    EXPECT_EQ(inventario(kCaderno, 5), teste::t("36.00"));
    EXPECT_EQ(inventario(kCaderno, 7), teste::t("36.00"));
    EXPECT_EQ(inventario(kCaderno, 10), teste::t("38.00"));

    // A service order opened on the 3rd with 3 coffees, closed on the 5th, one returned on the 8th: the 3rd and the
    // 4th held 100.
    dia(3);
    const int os = ordemDeServico("CAF", "3");
    dia(5);
    ASSERT_TRUE(fecharOS(os));
    dia(8);
    devolver(os, "1");
    EXPECT_EQ(estoque("CAF"), teste::t("98.00"));
    const std::pair<int, const char*> dias[] = { { 3, "100.00" }, { 4, "100.00" }, { 5, "97.00" }, { 8, "98.00" } };
    for (const auto& [d, esperado] : dias)
        EXPECT_EQ(inventario("CAF", d), teste::t(esperado)) << d;
}

} // namespace
} // namespace pellurix
