#include "platform/Relogio.h"
#include "registry/people_fiscal_finance/Funcionarios.h"
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/conclusao/ConcluiPedido.h"
#include "sales/orders/conclusao/SaidaPedido.h"
#include "sales/orders/fechamento/EditorPlanos.h"
#include "sales/orders/fechamento/PagamentosPedido.h"
#include "sales/orders/fechamento/TotaisFechamento.h"
#include "sales/orders/tests/VendaExemplo.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shell/logon/Logon.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

// The order's print, "done" (no printer in the tests): the conclusion's own outputs are not what is measured here.
class SaidaSemImpressora : public SaidaPedido {
public:
    bool imprimirGrafico(int, bool, bool) override { return true; }
};

// The discount limit at the order's conclusion, as the closing tab's "Concluir" saves: user 7 (VERA, a salesperson
// with only the logon right) may give 10 % on the cash plan and 10 % on the bank slip; the manager (user 1, a
// principal user, "CHEFE") any. An order of two notebooks of 25,00 for client 2.
class LimiteDesconto : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        teste::prepararBancoVenda();
        ASSERT_TRUE(ConfigGrava(QStringLiteral("Pedido-ExigirLayoutImpressao"), QStringLiteral("N"), {}));
        // Three slips 30 days apart are within the salesperson's average term: only the discount is asked about.
        ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Pzo_Med_Vendedor"), QStringLiteral("90"), {}));
        definirSaidaPedido(std::make_unique<SaidaSemImpressora>());
        dinheiro = planoPadraoNatureza(QStringLiteral("DINHEIRO"));
        ASSERT_GT(dinheiro, 0);
        const QByteArray limites = QStringLiteral("insert into FUNCIONA_COMISSAO (CODIGO_FUNCIONA, CODIGO_PLANO_PG, "
                                                  "ORDEM, DESCONTO_MAXIMO_DE, DESCONTO_MAXIMO_ATE) values (7, %1, 1, "
                                                  "0, 10)")
                                       .toLatin1();
        const QByteArray noDinheiro = QString::fromLatin1(limites).arg(dinheiro).toLatin1();
        const QByteArray noBoleto = QString::fromLatin1(limites).arg(teste::kPlanoBoleto).toLatin1();
        executarSql({
            "update FUNCIONA set VENDEDOR = 'S', ENTREGADOR = -1 where CODIGO = 1",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO, VENDEDOR) values (7, 'VERA', 1, 'N', 'S')",
            "insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) values (701, 7, 'FUN_LOGF1', 1)",
            noDinheiro.constData(),
            noBoleto.constData(),
        });
        definirSenhas({ { 1, "CHEFE" }, { 7, "VERA" } });
        hoje = plataforma::hoje();
    }
    void TearDown() override
    {
        definirSaidaPedido(nullptr);
        BancoTeste::TearDown();
    }

    // The order on the closing tab, logged on as `usuario`: the salesperson typed on the client tab, the discount in
    // per cent typed in its field; paid in cash, or in `boletos` bank slips 30 days apart.
    DocumentoPedido pedido(int usuario, const QString& vendedor, int desconto, int boletos = 0)
    {
        sessao().iCodigoUsuario = usuario;
        sessao().iCodigoAutorizador = 0;
        DocumentoPedido d;
        d.TipoDoc = TipoDocumento::Pedido;
        d.Operacao = OperacaoDocumento::Incluindo;
        d.dataPedido = hoje;
        d.iFilialVenda = d.iFilialEstoque = 1;
        d.cliente.C_CodigoClienteB = QStringLiteral("2");
        d.cliente.C_NomeB = QStringLiteral("MARIA DA SILVA");
        d.cliente.C_CodigoVen = vendedor;
        d.cliente.C_CodigoEnt = QStringLiteral("1");
        d.cliente.credito = { Decimal(1000), Decimal(1000), Decimal(1000) };
        ItemPedido item;
        item.ORDEM_ITEM = QStringLiteral("001");
        item.CODIGO = QString::fromLatin1(teste::kCaderno);
        item.NOME = QStringLiteral("CADERNO");
        item.quantidade = Decimal(2);
        item.valorUnitario = Decimal(25);
        item.VR_TOTAL = Decimal(50);
        item.tributos.CFOP_ITENS = QStringLiteral("5102");
        d.TabItens << item;
        TabSheet_FechamentoEnter(d);
        DigitaCampoTotal(d, CampoTotal::DescPerc, Decimal(desconto));
        EXPECT_TRUE(SaidaCampoTotal(d, CampoTotal::DescPerc));
        if (boletos == 0) {
            EXPECT_TRUE(PagamentoUmClique(d, TipoPagamento::Dinheiro, hoje));
        } else {
            PedidoParcelas p;
            p.totalLiquido = d.fechamento.C_TotalLiq;
            p.quantidade = boletos;
            p.planoParcelas = teste::kPlanoBoleto;
            p.dias = 30;
            p.inicio = hoje.addDays(30);
            p.dataDocumento = hoje;
            p.hoje = hoje;
            GerarParcelas(d, p);
            EXPECT_EQ(d.TabPlanos.size(), boletos);
        }
        return d;
    }
    // Who the saved order says gave its discount and who authorised it ("-" for nobody).
    static QString quemDeu(int chave)
    {
        return Consulta_Valor_SQL(QStringLiteral("select coalesce(USUARIO_DESCONTO, '-') || '/' || "
                                                 "coalesce(AUTORIZADOR_DESCONTO, '-') from VEN_BASIC where "
                                                 "CHAVE_TABELA = ?"),
            { chave })
            .toString();
    }
    bool pediuAutorizacao()
    {
        return std::any_of(entradas().registros().cbegin(), entradas().registros().cend(),
            [](const EntradasRoteirizadas::Registro& r) { return r.pedido.tipo == TipoEntrada::Autorizacao; });
    }

    QDate hoje;
    int dinheiro = 0;
};

// The limit is the one of the user who gives the discount, whatever salesperson the order names: "1" and "001" (the
// manager, the salesperson of every installation) lift nothing. Refused, nothing is saved; the manager's password
// lets it through, and the order records who gave and who authorised.
TEST_F(LimiteDesconto, VendedorDigitadoNaoLevantaOLimite)
{
    for (const char* vendedor : { "1", "001", "7" }) {
        SCOPED_TRACE(vendedor);
        entradas().limpar();
        DocumentoPedido d = pedido(7, QString::fromLatin1(vendedor), 90);
        ASSERT_EQ(d.fechamento.C_TotalLiq, Decimal(5));
        entradas().cancelar();
        const ResultadoConclusao recusada = BtnConcluirClick(d);
        EXPECT_EQ(recusada.chave, 0) << "90 % of 50,00 on a 10 % limit, concluded with no question";
        EXPECT_TRUE(pediuAutorizacao());
        EXPECT_TRUE(d.temItens()) << "the document stays as it was";

        entradas().digitar(QStringLiteral("CHEFE"));
        const ResultadoConclusao autorizada = BtnConcluirClick(d);
        ASSERT_GT(autorizada.chave, 0);
        EXPECT_EQ(quemDeu(autorizada.chave), QStringLiteral("7/1"));
    }
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select count(*) from VEN_BASIC where TIPO_DOC = 'PED'")).toInt(), 3);

    // Within his limit nobody is asked, and nobody is recorded as authoriser, whatever the session held before.
    entradas().limpar();
    DocumentoPedido d = pedido(7, QStringLiteral("1"), 10);
    sessao().iCodigoAutorizador = 1;
    const ResultadoConclusao r = BtnConcluirClick(d);
    ASSERT_GT(r.chave, 0);
    EXPECT_FALSE(pediuAutorizacao());
    EXPECT_EQ(quemDeu(r.chave), QStringLiteral("7/-"));
}

// The bank slip's limit measures the document's discount on each plan it is paid by: 25 % of 50,00 is 25 % in one slip
// and in three (not a third of it in each line), and asks the same authorisation once.
TEST_F(LimiteDesconto, ParcelasNaoDividemODesconto)
{
    for (int boletos : { 1, 3 }) {
        SCOPED_TRACE(boletos);
        entradas().limpar();
        DocumentoPedido d = pedido(7, QStringLiteral("7"), 25, boletos);
        entradas().cancelar();
        EXPECT_EQ(BtnConcluirClick(d).chave, 0);
        EXPECT_TRUE(pediuAutorizacao());
        entradas().limpar();
        entradas().digitar(QStringLiteral("CHEFE"));
        const ResultadoConclusao r = BtnConcluirClick(d);
        ASSERT_GT(r.chave, 0);
        EXPECT_EQ(entradas().registros().size(), 1) << "one authorisation covers the plan in every line";
        EXPECT_EQ(quemDeu(r.chave), QStringLiteral("7/1"));
    }
}

// A user the employee register just made (status empty, no limit, only the logon right), who changed his first
// password and logged on, gives no discount without an authorisation.
TEST_F(LimiteDesconto, UsuarioNovoSemLimiteNaoDaDesconto)
{
    RegistroCadastro r;
    for (const CampoCadastro& c : Cadastro_Funcionarios().campos)
        r.insert(c.coluna, c.tipo == TipoCampo::SimNao || c.tipo == TipoCampo::Marca ? QStringLiteral("N") : QString());
    r.insert(QStringLiteral("CODIGO"), QString());
    r.insert(QStringLiteral("NOME"), QStringLiteral("NOVATO"));
    r.insert(QStringLiteral("CPF"), QStringLiteral("529.982.247-25"));
    r.insert(QStringLiteral("FILIAL"), QStringLiteral("1"));
    r.insert(QStringLiteral("VENDEDOR"), QStringLiteral("S"));
    r.insert(QStringLiteral("DATA_NASCIMENTO"), QStringLiteral("  /  /    "));
    Grava_Funcionario(r, true, true, {});
    const int novo = r.value(QStringLiteral("CODIGO")).toInt();
    ASSERT_GT(novo, 0);
    EXPECT_TRUE(Consulta_Valor_SQL(
        QStringLiteral("select coalesce(STATUS_USUARIO, '') from FUNCIONA where CODIGO = ?"), { novo })
                    .toString()
                    .isEmpty());
    definirSenhas({ { novo, "NOVATO1" } }); // the password of his own he chose at his first logon
    ASSERT_EQ(Confirma_Logon(PedidoLogon { QStringLiteral("NOVATO1"), 1 }), novo);

    DocumentoPedido d = pedido(novo, QString::number(novo), 90);
    entradas().cancelar();
    EXPECT_EQ(BtnConcluirClick(d).chave, 0) << "a new user sold at 90 % with no question";
    EXPECT_TRUE(pediuAutorizacao());
}

} // namespace
} // namespace pellurix
