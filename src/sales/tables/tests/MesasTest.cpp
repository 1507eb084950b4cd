#include "finance/cash/FechamentoCaixa.h"
#include "platform/Relogio.h"
#include "sales/consultation/TrocaFormasPagamento.h"
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/FracaoItem.h"
#include "sales/orders/fechamento/PagamentosPedido.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "sales/tables/AberturaMesa.h"
#include "sales/tables/EntradaMesa.h"
#include "sales/tables/EscritaMesa.h"
#include "sales/tables/FechamentoMesa.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/firebird/ConexaoFirebird.h"
#include "shared/firebird/DriverFirebird.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

#include <QFile>
#include <functional>

namespace pellurix {
namespace {

using ::pellurix::teste::d;

using ::pellurix::teste::valorSql;

// A restaurant of branch 1: X and Y carry the service charge, Z does not, GORJ is the charge's product.
class MesasTest : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        executarSql({
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA, CODIGO_GRUPO, DESATIVADO, "
            "POSSUI_TAXA_DE_SERV, "
            "CST_PARA_DENTRO, CSOSN_PARA_DENTRO, CFOP_PADRAO_PARA_DENTRO, CODIGO_MERCOSUL, CODIGO_BARRA, "
            "ENVIAR_COD_BAR_SEFAZ, PCO_CUSTO) VALUES ('X', 'X', 'PRATO X', 'UN', 1, 'N', 'S', '000', '102', 5.102, "
            "'21069090', '7891000100103', 'S', 4.5)",
            "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, DESATIVADO, POSSUI_TAXA_DE_SERV) VALUES "
            "('Y', 'PRATO Y', 'UN', 1, 'N', 'S')",
            "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, DESATIVADO, POSSUI_TAXA_DE_SERV) VALUES "
            "('Z', 'REFRIGERANTE', 'UN', 1, 'N', 'N')",
            "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, DESATIVADO, POSSUI_TAXA_DE_SERV) VALUES "
            "('GORJ', 'SERVICO GARCOM', 'UN', 1, 'N', 'N')",
            "INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL, CODIGO_TRIBUTO, ALIQ_ICMS_INTERNA, "
            "PERCENT_REDUC_BC_ICMS) VALUES ('X', 1, '01', 18, 0)",
            "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 100 WHERE CODIGO IN ('X', 'Y', 'Z')",
        });
        config("PEDIDO-NUMEROMESAS", "12");
        config("PEDIDO-COD_PROD_REF_SERVICO_GARCON", "GORJ");
        config("Geral-Data_Caixa", "N");
        config("Geral-Registrar_Auditoria", "S");
    }
    void config(const char* chave, const char* conteudo)
    {
        ASSERT_TRUE(ConfigGrava(QString::fromLatin1(chave), QString::fromLatin1(conteudo), QStringLiteral("N")));
    }
    int abre(const char* mesa)
    {
        const auto m = Abre_Mesa({ QString::fromLatin1(mesa), QStringLiteral("1") }, 1);
        return m ? m->chave : 0;
    }
    QStringList linhas(int chave)
    {
        QStringList l;
        for (const ItemMesa& i : Itens_Mesa(chave))
            l << QStringLiteral("%1 %2 %3 %4").arg(i.ordem).arg(i.produto, i.qtde.toString(3), i.total.toString(2));
        return l;
    }
    QString total(int chave) { return Le_Mesa(chave)->total.toString(2); }
    // The table's sale concluded by the order core, paid in cash.
    bool pagaEmDinheiro(DocumentoPedido& venda)
    {
        return PagamentoUmClique(venda, TipoPagamento::Dinheiro, plataforma::hoje())
            && AlteraPed_Master(venda).gravado();
    }
};

TEST_F(MesasTest, MapaListaAsMesasDoNumeroConfiguradoComAsAbertas)
{
    config("PEDIDO-NUMEROMESAS", "5");
    const int m02 = abre("2");
    const int m05 = abre("05");
    config("PEDIDO-NUMEROMESAS", "9");
    abre("7");
    config("PEDIDO-NUMEROMESAS", "5");

    const QList<LinhaMapa> mapa = Monta_Mapa_Mesas(Lista_Mesas_Abertas(1), *Numero_De_Mesas());
    QStringList vistas;
    for (const LinhaMapa& l : mapa)
        vistas << l.mesa + (l.aberta ? QStringLiteral(":%1").arg(l.aberta->chave) : QString());
    EXPECT_EQ(vistas,
        QStringList({ QStringLiteral("01"), QStringLiteral("02:%1").arg(m02), QStringLiteral("03"),
            QStringLiteral("04"), QStringLiteral("05:%1").arg(m05) }))
        << "07 is above the configured number and stays out";

    // Shifts on, none open: every open table is listed.
    config("PEDIDO-TRABALHAR_COM_TURNOS", "S");
    EXPECT_EQ(Lista_Mesas_Abertas(1).size(), 3);
    config("PEDIDO-NUMEROMESAS", "100");
    EXPECT_THROW(Numero_De_Mesas(), ErroMesa);
}

TEST_F(MesasTest, AberturaGravaOPedidoDaMesaENovaMesaTomaAContagemMaisUm)
{
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("set generator GEN_VEN_BASIC_PED_FILIAL01 to 56"), QStringLiteral("teste")));
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, NR_PED_ORC_OS, TIPO_DOC, FILIAL) VALUES (900, 'PED01-57', "
                  "'ORC', 1)" });
    const auto aberta = Abre_Mesa({ QStringLiteral("3"), QStringLiteral("001") }, 1);
    ASSERT_TRUE(aberta);
    EXPECT_EQ(aberta->numero, QStringLiteral("PED01-58")) << "a number already stored is stepped over";
    EXPECT_EQ(aberta->mesa, QStringLiteral("03"));
    EXPECT_EQ(
        valorSql(QStringLiteral("select NR_PED_ORC_OS || '|' || MESA || VENDA || RECEBIDO || CANCELADO || TIPO_DOC "
                                "|| '|' || CODIGO_VENDEDOR || CODIGO_CLIENTE || FILIAL || FILIAL_ESTOQUE || "
                                "DESPACHADO || ENTREGADOR || LOCAL_OS || '|' || VR_TOTAL_LIQUIDO || "
                                "JA_BAIXOU_ESTOQ_CONTROLE_MESA || '|' || (DATA_EMISSAO - CURRENT_DATE) || '|' || "
                                "coalesce(TURNO, '') || (case when HORA is null then 'semhora' else '' end) "
                                "from VEN_BASIC where CHAVE_TABELA = ?"),
            { aberta->chave }),
        QStringLiteral("PED01-58|03SNNPED|1111N1I|0.00000000N|0|") + Turno_Aberto());
    EXPECT_EQ(valorSql(QStringLiteral("select CLIENTE || '|' || NOME_FANTASIA from VEN_ORCA where CHAVE_TABELA = ?"),
                  { aberta->chave }),
        QStringLiteral("CONSUMIDOR|CONSUMIDOR"));

    try {
        Abre_Mesa({ QStringLiteral("03"), QStringLiteral("1") }, 1);
        ADD_FAILURE() << "an open table opened twice";
    } catch (const ErroMesa& e) {
        EXPECT_EQ(e.titulo(), QStringLiteral("MESA INVÁLIDA"));
    }
    try {
        Abre_Mesa({ QStringLiteral("4"), QStringLiteral("77") }, 1);
        ADD_FAILURE() << "an unknown waiter opened a table";
    } catch (const ErroMesa& e) {
        EXPECT_EQ(e.titulo(), QStringLiteral("ERRO GARÇON"));
    }
    EXPECT_FALSE(Abre_Mesa({ QStringLiteral("4"), QString() }, 1)) << "no waiter, nothing opened";

    const auto nova = Abre_Mesa({ kNovaMesa, QStringLiteral("1") }, 1);
    ASSERT_TRUE(nova);
    EXPECT_EQ(nova->mesa, QStringLiteral("13"));
    EXPECT_EQ(*Numero_De_Mesas(), 13);
    EXPECT_EQ(valorSql(QStringLiteral("select count(*) from VEN_BASIC where MESA is not null")), QStringLiteral("2"));
}

TEST_F(MesasTest, LinhasComDadosFiscaisExclusaoRenumeraEAlteracaoVeALinhaComoMostrada)
{
    const int m = abre("1");
    Insere_Item_Mesa(m, QStringLiteral("X"), d("0.5"), d("45.90"));
    EXPECT_EQ(total(m), QStringLiteral("22.95"));
    EXPECT_EQ(
        valorSql(QStringLiteral("select CHAVE_TABELA || '|' || ORDEM || '|' || CODIGO_PRODUTO || '|' || QTDE || '|' "
                                "|| SITUACAO_TRIB || '|' || ALIQUOTA_ICMS || '|' || VALOR_UNITARIO || '|' || "
                                "VALOR_TOTAL || '|' || VALOR_TOTAL_COM_DESCONTO || '|' || CUSTO_UNITARIO || '|' || "
                                "GR_PRECO_PROD || '|' || CFOP_ITENS || '|' || coalesce(CST_PIS_COFINS, '') || '|' "
                                "|| NCM || '|' || CODIGO_BARRA || '|' || CSOSN from VEN_ITENS where CHAVE_TABELA = ?"),
            { m }),
        QStringLiteral(
            "%1|1|X|0.500|000|18.00|45.90|22.95000000|22.95000000|4.50000000|1|5.102|01|21069090|7891000100103|102")
            .arg(m));

    Insere_Item_Mesa(m, QStringLiteral("Y"), d("2"), d("10"));
    Insere_Item_Mesa(m, QStringLiteral("Z"), d("3"), d("5"));
    const QList<ItemMesa> mostrados = Itens_Mesa(m);
    Exclui_Item_Mesa(m, mostrados[1]);
    EXPECT_EQ(linhas(m), QStringList({ QStringLiteral("1 X 0.500 22.95"), QStringLiteral("2 Z 3.000 15.00") }));
    EXPECT_EQ(total(m), QStringLiteral("37.95"));

    // The screen still shows line 2 as Y: the database's line 2 is Z now, and nothing changes.
    EXPECT_THROW(Altera_Item_Mesa(m, mostrados[1], d("5"), d("10")), MesaIndisponivel);
    EXPECT_THROW(Exclui_Item_Mesa(m, mostrados[1]), MesaIndisponivel);
    Altera_Item_Mesa(m, Itens_Mesa(m)[1], d("4"), d("5"));
    EXPECT_EQ(linhas(m), QStringList({ QStringLiteral("1 X 0.500 22.95"), QStringLiteral("2 Z 4.000 20.00") }));
    EXPECT_EQ(total(m), QStringLiteral("42.95"));
    EXPECT_EQ(Itens_Mesa(m)[1].ordemTexto(), QStringLiteral("002"));
}

TEST_F(MesasTest, GorjetaDezPorCentoDosProdutosComTaxaUmaLinhaSo)
{
    const int m = abre("1");
    Insere_Item_Mesa(m, QStringLiteral("X"), d("1"), d("20"));
    Insere_Item_Mesa(m, QStringLiteral("Z"), d("1"), d("8"));
    EXPECT_EQ(Aplica_Gorjeta(m).toString(2), QStringLiteral("2.00"));
    Insere_Item_Mesa(m, QStringLiteral("Z"), d("1"), d("8"));
    EXPECT_EQ(Aplica_Gorjeta(m).toString(2), QStringLiteral("2.00"));
    EXPECT_EQ(linhas(m),
        QStringList({ QStringLiteral("1 X 1.000 20.00"), QStringLiteral("2 Z 1.000 8.00"),
            QStringLiteral("3 Z 1.000 8.00"), QStringLiteral("4 GORJ 1.000 2.00") }));
    EXPECT_EQ(total(m), QStringLiteral("38.00"));
    EXPECT_EQ(valorSql(QStringLiteral("select CST_PIS_COFINS || NCM from VEN_ITENS where CODIGO_PRODUTO = 'GORJ'")),
        QStringLiteral("0700000000"));

    config("PEDIDO-COD_PROD_REF_SERVICO_GARCON", "NENHUM");
    EXPECT_THROW(Aplica_Gorjeta(m), ErroMesa);
    EXPECT_EQ(Itens_Mesa(m).size(), 4);
}

TEST_F(MesasTest, JuntarSomaOsProdutosIguaisECancelaAOrigem)
{
    const int m03 = abre("3");
    const int m07 = abre("7");
    Insere_Item_Mesa(m03, QStringLiteral("X"), d("2"), d("10"));
    Insere_Item_Mesa(m03, QStringLiteral("Y"), d("1"), d("7"));
    Insere_Item_Mesa(m07, QStringLiteral("X"), d("1"), d("10"));
    Insere_Item_Mesa(m07, QStringLiteral("Z"), d("4"), d("5"));
    ASSERT_TRUE(Juntar_Mesas(m03, m07));
    EXPECT_EQ(linhas(m03),
        QStringList({ QStringLiteral("1 X 3.000 30.00"), QStringLiteral("2 Y 1.000 7.00"),
            QStringLiteral("3 Z 4.000 20.00") }));
    EXPECT_EQ(total(m03), QStringLiteral("57.00"));
    EXPECT_TRUE(Le_Mesa(m07)->cancelada);
    const QList<LinhaMapa> mapa = Monta_Mapa_Mesas(Lista_Mesas_Abertas(1), 12);
    EXPECT_TRUE(mapa[2].aberta);
    EXPECT_FALSE(mapa[6].aberta) << "07 is free again";
    EXPECT_THROW(Insere_Item_Mesa(m07, QStringLiteral("X"), d("1"), d("10")), MesaIndisponivel);
    EXPECT_THROW(Juntar_Mesas(m03, m03), ErroMesa);
}

// Two tables opened in the evening, the evening's register closed, and the next day's opened: joining them the next
// day goes through the register open then (the tables hold no money yet), not the closed one they were opened in.
TEST_F(MesasTest, JuntarMesasDaVesperaNoCaixaAbertoHoje)
{
    config("Geral-Data_Caixa", "S");
    const QDate hoje = plataforma::hoje();
    const QDate vespera = hoje.addDays(-1);
    const auto abrirCaixa = [this](const QDate& data) {
        mensagens().responder(RespOK);
        ASSERT_TRUE(
            Abre_Caixa(QStringLiteral("01"), QStringLiteral("LOJA"), data.toString(QStringLiteral("dd/MM/yyyy")), {}));
    };
    plataforma::fixarRelogio(QDateTime(vespera, QTime(21, 0)));
    abrirCaixa(vespera);
    const int m03 = abre("3");
    const int m07 = abre("7");
    Insere_Item_Mesa(m03, QStringLiteral("X"), d("1"), d("10"));
    Insere_Item_Mesa(m07, QStringLiteral("Z"), d("2"), d("5"));
    ASSERT_EQ(Grava_Fechamento_Caixa({ vespera, QStringLiteral("01"), QStringLiteral("LOJA"), {} }),
        ResultadoFechamento::Fechado);
    plataforma::fixarRelogio(QDateTime(hoje, QTime(0, 30)));
    abrirCaixa(hoje);
    mensagens().limpar();
    EXPECT_TRUE(Juntar_Mesas(m03, m07));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(total(m03), QStringLiteral("20.00"));
    EXPECT_TRUE(Le_Mesa(m07)->cancelada);
    plataforma::fixarRelogio({});
}

// Under register control the sale that pays a table goes into the shop floor's open register, as any sale. With the
// shop floor's shift 01 closed and only the treasury open, the payment is refused naming the shop floor's register
// and the table stays unpaid; with shift 02 of the shop floor opened it is paid there.
TEST_F(MesasTest, MesaPagaSoNoCaixaDaLoja)
{
    config("Geral-Data_Caixa", "S");
    const QDate hoje = plataforma::hoje();
    const QString data = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    const auto abrirCaixa = [&](const char* turno, const char* departamento) {
        mensagens().responder(RespOK);
        ASSERT_TRUE(Abre_Caixa(QString::fromLatin1(turno), QString::fromLatin1(departamento), data, {}));
    };
    abrirCaixa("01", "LOJA");
    const int m = abre("5");
    Insere_Item_Mesa(m, QStringLiteral("X"), d("1"), d("20"));
    ASSERT_EQ(Grava_Fechamento_Caixa({ hoje, QStringLiteral("01"), QStringLiteral("LOJA"), {} }),
        ResultadoFechamento::Fechado);
    abrirCaixa("01", "TESOURARIA");
    mensagens().responder(RespSim);
    ASSERT_TRUE(Confirma_Fechamento_Mesa(m));
    mensagens().limpar();
    DocumentoPedido venda;
    ASSERT_TRUE(AlterarFromMesa(venda, m, Le_Mesa(m)->numero));
    mensagens().responder(RespOK);
    EXPECT_FALSE(pagaEmDinheiro(venda));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Caixa da LOJA para ") + data + QStringLiteral(" não está aberto.")));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(valorSql(QStringLiteral("select coalesce(STATUS, '-') from VEN_BASIC where CHAVE_TABELA = ?"), { m }),
        QStringLiteral("-"));

    abrirCaixa("02", "LOJA");
    mensagens().limpar();
    ASSERT_TRUE(AlterarFromMesa(venda, m, Le_Mesa(m)->numero));
    EXPECT_TRUE(pagaEmDinheiro(venda)) << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_EQ(
        valorSql(QStringLiteral("select TURNO from VEN_BASIC where CHAVE_TABELA = ?"), { m }), QStringLiteral("02"));
}

// Table 01 opened at 23:50 with 2 x 6,00 in the evening's register, which closes at 23:58; the next day's register
// opens at 00:05 and the table is paid in cash at 00:10: it is a sale of the next day, its 12,00 in that day's
// register, and the evening's closed register reads as it closed.
TEST_F(MesasTest, MesaPagaDepoisDaMeiaNoiteNoCaixaDoDiaDoPagamento)
{
    config("Geral-Data_Caixa", "S");
    const QDate vespera(2026, 12, 17);
    const QDate hoje = vespera.addDays(1);
    const DiaDeCaixa daVespera { vespera, QStringLiteral("01"), QStringLiteral("LOJA"), {} };
    const DiaDeCaixa deHoje { hoje, QStringLiteral("01"), QStringLiteral("LOJA"), {} };
    const auto abrirCaixa = [this](const DiaDeCaixa& dia) {
        mensagens().responder(RespOK);
        ASSERT_TRUE(Abre_Caixa(dia.turno, dia.departamento, dia.data.toString(QStringLiteral("dd/MM/yyyy")), {}));
    };
    plataforma::fixarRelogio(QDateTime(vespera, QTime(23, 50)));
    abrirCaixa(daVespera);
    const int m = abre("1");
    Insere_Item_Mesa(m, QStringLiteral("Z"), d("2"), d("6"));
    plataforma::fixarRelogio(QDateTime(vespera, QTime(23, 58)));
    ASSERT_EQ(Grava_Fechamento_Caixa(daVespera), ResultadoFechamento::Fechado);
    plataforma::fixarRelogio(QDateTime(hoje, QTime(0, 5)));
    abrirCaixa(deHoje);
    plataforma::fixarRelogio(QDateTime(hoje, QTime(0, 10)));
    mensagens().responder(RespSim);
    ASSERT_TRUE(Confirma_Fechamento_Mesa(m));
    mensagens().limpar();

    DocumentoPedido venda;
    ASSERT_TRUE(AlterarFromMesa(venda, m, Le_Mesa(m)->numero));
    EXPECT_TRUE(pagaEmDinheiro(venda)) << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    EXPECT_EQ(valorSql(QStringLiteral("select STATUS || ' ' || DATA_EMISSAO || ' ' || DATA_QUITACAO || ' ' || TURNO "
                                      "from VEN_BASIC where CHAVE_TABELA = ?"),
                  { m }),
        QStringLiteral("Q 2026-12-18 2026-12-18 01"));
    EXPECT_EQ(Saldo_Dia_Caixa(daVespera), Decimal()) << "the evening as it closed";
    EXPECT_EQ(Saldo_Dia_Caixa(deHoje), Decimal(12));
    plataforma::fixarRelogio({});
}

// Table 01 with 5 x 6,00, shift 01 of today open with the register checked, paid on account: receivable PED01-n/01 of
// 30,00 and nothing in the register. Its row changed to cash 30,00 in the payment change dialog: the client owes
// nothing and the register counts the 30,00 (the receivable left open beside the cash made the client owe what he
// paid).
TEST_F(MesasTest, TrocaDaFormaDaMesaPagaAPrazoLevaReceberECaixa)
{
    config("Geral-Data_Caixa", "S");
    const DiaDeCaixa turno01 { plataforma::hoje(), QStringLiteral("01"), QStringLiteral("LOJA"), {} };
    mensagens().responder(RespOK);
    ASSERT_TRUE(Abre_Caixa(turno01.turno, turno01.departamento, turno01.data.toString(QStringLiteral("dd/MM/yyyy")), {}));
    const int m = abre("1");
    Insere_Item_Mesa(m, QStringLiteral("Z"), d("5"), d("6"));
    mensagens().responder(RespSim);
    ASSERT_TRUE(Confirma_Fechamento_Mesa(m));
    DocumentoPedido venda;
    ASSERT_TRUE(AlterarFromMesa(venda, m, Le_Mesa(m)->numero));
    ASSERT_TRUE(PagamentoUmClique(venda, TipoPagamento::Prazo, plataforma::hoje()));
    ASSERT_TRUE(AlteraPed_Master(venda).gravado()) << mensagens().inesperadas().join(u'|').toStdString();
    const QString receber = QStringLiteral("select list(NUMERO_DUPLIC || ' ' || SITUACAO || ' ' || VALOR) from "
                                           "DUP_REC where CHAVE_TABELA_VENDA = ?");
    ASSERT_EQ(valorSql(receber, { m }), Le_Mesa(m)->numero + QStringLiteral("/01 A 30.00"));
    ASSERT_EQ(Saldo_Dia_Caixa(turno01), Decimal());
    mensagens().limpar();

    TrocaFormasPagamento troca;
    ASSERT_TRUE(troca.carregar(m, 1));
    ASSERT_EQ(troca.planos().size(), 1u);
    ASSERT_TRUE(troca.definirPlano(0, 1));
    ASSERT_TRUE(troca.definirValor(0, d("30")));
    EXPECT_TRUE(troca.confirmar(QString())) << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_EQ(valorSql(receber, { m }), QString());
    EXPECT_EQ(Saldo_Dia_Caixa(turno01), Decimal(30));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

TEST_F(MesasTest, CancelarLiberaOMapaSemMexerNoEstoque)
{
    executarSql({ "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 10 WHERE CODIGO = 'X'" });
    config("Pedido-Bx_Estoque_Pedido", "S");
    const int m = abre("6");
    Insere_Item_Mesa(m, QStringLiteral("X"), d("2"), d("10"));
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Cancela_Mesa(m, true));
    EXPECT_TRUE(Le_Mesa(m)->cancelada);
    EXPECT_EQ(
        valorSql(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = 'X'")), QStringLiteral("10"))
        << "a table's stock was never taken: nothing to give back";
    EXPECT_FALSE(Monta_Mapa_Mesas(Lista_Mesas_Abertas(1), 12)[5].aberta);
    EXPECT_THROW(Cancela_Mesa(m, false), MesaIndisponivel);
    EXPECT_THROW(Aplica_Gorjeta(m), MesaIndisponivel);
}

// "Fechar Mesa" asks and writes nothing: the sale that pays the table settles it in its own unit of work, and a
// table changed elsewhere after the closing refuses that sale.
TEST_F(MesasTest, AVendaQuitaAMesaEAsQuitadasSaoListadasPelaAbertura)
{
    plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 31), QTime(23, 50)));
    const int m = abre("4");
    Insere_Item_Mesa(m, QStringLiteral("X"), d("1"), d("20"));
    plataforma::fixarRelogio(QDateTime(QDate(2024, 4, 1), QTime(0, 10)));
    mensagens().responder(RespNao);
    EXPECT_FALSE(Confirma_Fechamento_Mesa(m)) << "No changes nothing";
    mensagens().responder(RespSim);
    EXPECT_TRUE(Confirma_Fechamento_Mesa(m));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Deseja efetuar a quitação do documento Nr 1 ?")));
    const QString settled = QStringLiteral("select coalesce(STATUS, '-') || '|' || coalesce(DATA_QUITACAO, '-') from "
                                           "VEN_BASIC where CHAVE_TABELA = ?");
    const QString audit = QStringLiteral("select count(*) from AUDITOR where HISTORICO starting with 'QUITOU PEDIDO'");
    EXPECT_EQ(valorSql(settled, { m }), QStringLiteral("-|-")) << "closing is not paying";

    // Another workstation adds a line after the closing: the sale is refused, nothing of it written.
    DocumentoPedido venda;
    ASSERT_TRUE(AlterarFromMesa(venda, m, Le_Mesa(m)->numero));
    Insere_Item_Mesa(m, QStringLiteral("Z"), d("1"), d("5"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(pagaEmDinheiro(venda));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("foi alterada em outra estação depois de fechada")));
    EXPECT_EQ(valorSql(settled, { m }), QStringLiteral("-|-"));
    EXPECT_EQ(linhas(m), QStringList({ QStringLiteral("1 X 1.000 20.00"), QStringLiteral("2 Z 1.000 5.00") }));
    EXPECT_EQ(valorSql(audit), QStringLiteral("0"));

    // Closed again and paid: settled with its audit line, once.
    DocumentoPedido deNovo;
    ASSERT_TRUE(AlterarFromMesa(deNovo, m, Le_Mesa(m)->numero));
    ASSERT_TRUE(pagaEmDinheiro(deNovo));
    EXPECT_EQ(valorSql(settled, { m }), QStringLiteral("Q|2024-04-01"));
    EXPECT_EQ(
        valorSql(QStringLiteral("select count(*) from AUDITOR where HISTORICO starting with 'QUITOU PEDIDO DE NR 1 '")),
        QStringLiteral("1"));
    EXPECT_THROW(Confirma_Fechamento_Mesa(m), MesaIndisponivel) << "settled once only";
    EXPECT_THROW(Insere_Item_Mesa(m, QStringLiteral("X"), d("1"), d("20")), MesaIndisponivel);
    EXPECT_TRUE(Lista_Mesas_Abertas(1).isEmpty());

    const auto quitadas = Lista_Mesas_Quitadas(1, QDate(2024, 4, 1), QDate(2024, 4, 30));
    ASSERT_EQ(quitadas.size(), 1) << "a sale of the day it was paid";
    EXPECT_EQ(quitadas.first().chave, m);
    EXPECT_TRUE(Lista_Mesas_Quitadas(1, QDate(2024, 3, 1), QDate(2024, 3, 31)).isEmpty());
    plataforma::fixarRelogio({});
}

// Each round trip of a waiter's action is paid on every table of the evening: the product's tax data come in
// one statement, the opening reads the first progress stage once and the closing takes the document's kind
// from the table as it reads it; an action's settings come in one statement once its kind has run. A quote is still
// refused at the closing.
TEST_F(MesasTest, AcoesDaMesaSemIdasAoBancoRepetidas)
{
    const firebird::ConexaoFirebird& conexao = *firebird::driverFirebird(banco())->conexao();
    int mesa = abre("1"); // the statements prepared once, before counting
    int outra = 0;
    int terceira = 0;
    DocumentoPedido paga;
    Insere_Item_Mesa(mesa, QStringLiteral("X"), d("1"), d("20"));
    Aplica_Gorjeta(mesa);
    mensagens().responder(RespNao);
    Confirma_Fechamento_Mesa(mesa);
    DocumentoPedido venda;
    ASSERT_TRUE(AlterarFromMesa(venda, mesa, Le_Mesa(mesa)->numero));
    EntradaMesa entrada { [] { return std::nullopt; }, [](const QString&) { return 1; } };
    LinhaEntradaMesa digitada { QStringLiteral("X"), {}, {} };
    entrada.Resolve_Codigo(digitada);
    struct Caso {
        const char* acao;
        std::function<void()> executar;
        quint64 maximo;
        std::function<void()> preparar = {}; // not counted
    };
    const Caso casos[] = {
        // The opening's settings read together.
        { "abertura", [&] { mesa = abre("2"); }, 13 },
        // The waiter's code: the products it names in one statement, only the label's product part read; the
        // label's layout and the pizzeria switch come together, as the code before asked them.
        { "código digitado",
            [&] {
                LinhaEntradaMesa l { QStringLiteral("x"), {}, {} };
                EXPECT_EQ(entrada.Resolve_Codigo(l).foco, FocoMesa::Quantidade);
                EXPECT_EQ(l.codigo, QStringLiteral("X"));
            },
            3 },
        // The charge product and the script log's switch read together.
        { "linha", [&] { Insere_Item_Mesa(mesa, QStringLiteral("X"), d("1"), d("20")); }, 7 },
        // Without register control the check still asks whether the day's register was opened (one read).
        { "fechamento",
            [&] {
                mensagens().responder(RespNao);
                Confirma_Fechamento_Mesa(mesa);
            },
            7 },
        // Three lines of three products: the products come with the lines, the row's kind, link and cancel mark
        // in one read.
        { "carga",
            [&] {
                venda = DocumentoPedido();
                ASSERT_TRUE(AlterarFromMesa(venda, mesa, Le_Mesa(mesa)->numero));
            },
            18,
            [&] {
                Insere_Item_Mesa(mesa, QStringLiteral("Y"), d("2"), d("15"));
                Insere_Item_Mesa(mesa, QStringLiteral("Z"), d("1"), d("5"));
            } },
        // The till's settings, asked by the checks, the day's hold and the cancelling, read once; the cancelling reads
        // the order's notes behind its lock (an authorised note keeps its order).
        { "juntar", [&] { ASSERT_TRUE(Juntar_Mesas(mesa, outra)); }, 33,
            [&] {
                outra = abre("3");
                Insere_Item_Mesa(outra, QStringLiteral("Y"), d("1"), d("15"));
            } },
        // The charge's tax data read once, before the lock; the stock rule's one read of the document's products.
        { "taxa", [&] { EXPECT_EQ(Aplica_Gorjeta(terceira), d("2.00")); }, 10,
            [&] {
                terceira = abre("4");
                Insere_Item_Mesa(terceira, QStringLiteral("X"), d("1"), d("20"));
            } },
        // The sale that settles the table: its header rows rewritten in a statement each, not one per column; the
        // stored row taken with its count of changes, and the stock rule's one read; whether the order's table is still
        // open, read behind the order's lock, as are its NF-e (which would hold its receivables) and whether one of its
        // receivables was settled meanwhile; the stock ledger asked once whether it holds the order and once what it
        // moved (nothing while the table was open), and its one statement for the line's row; the receivables it
        // replaces asked once whether one was settled by a cheque still held.
        { "venda", [&] { EXPECT_TRUE(AlteraPed_Master(paga).gravado()); }, 65,
            [&] {
                ASSERT_TRUE(AlterarFromMesa(paga, terceira, Le_Mesa(terceira)->numero));
                ASSERT_TRUE(PagamentoUmClique(paga, TipoPagamento::Dinheiro, plataforma::hoje()));
            } },
    };
    for (const Caso& caso : casos) {
        if (caso.preparar)
            caso.preparar();
        const quint64 antes = conexao.comandosPedidos();
        caso.executar();
        EXPECT_LE(conexao.comandosPedidos() - antes, caso.maximo) << caso.acao;
    }
    EXPECT_EQ(valorSql(QStringLiteral("select ANDA_OS from VEN_BASIC where CHAVE_TABELA = ?"), { mesa }),
        valorSql(QStringLiteral("select min(CODIGO) from ANDAMENTO_OS")));
    QStringList carregadas;
    for (const ItemPedido& item : std::as_const(venda.TabItens))
        carregadas << item.ORDEM_ITEM + QLatin1Char(' ') + item.CODIGO.trimmed() + QLatin1Char(' ') + item.NOME
                + QLatin1Char(' ') + item.UND.trimmed();
    EXPECT_EQ(carregadas,
        QStringList({ QStringLiteral("001 X PRATO X UN"), QStringLiteral("002 Y PRATO Y UN"),
            QStringLiteral("003 Z REFRIGERANTE UN") }));
    executarSql({ "UPDATE VEN_BASIC SET CANCELADO = 'S' WHERE MESA = '02'" });
    mensagens().responder(RespOK);
    DocumentoPedido cancelada;
    EXPECT_FALSE(AlterarFromMesa(cancelada, mesa, Le_Mesa(mesa)->numero));
    EXPECT_TRUE(
        mensagens().exibiu(QStringLiteral("Pedido Nr: ") + Le_Mesa(mesa)->numero + QStringLiteral(" cancelado.")));
    executarSql({ "UPDATE VEN_BASIC SET CANCELADO = 'N' WHERE MESA = '02'" });

    executarSql({ "UPDATE VEN_BASIC SET TIPO_DOC = 'ORC' WHERE MESA = '02'" });
    mensagens().responder(RespOK);
    EXPECT_FALSE(Confirma_Fechamento_Mesa(mesa));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ERRO! Não é permitido quitar (faturar) um orçamento, ")));
}

TEST_F(MesasTest, LinhaDeEntradaResolveOCodigoNaOrdemDasPerguntas)
{
    executarSql({
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (201, 'X', 1, 45.9)",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (202, 'Z', 1, 6)",
        "UPDATE PRODUTOS SET CODIGO_FABRICANTE = 'X' WHERE CODIGO = 'Z'",
        "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, CODIGO_BARRA, DESATIVADO) VALUES ('BAL1', 'QUEIJO "
        "KG', 'KG', 1, '21234', 'N')",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (204, 'BAL1', 1, 24.68)",
        "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, DESATIVADO, FRACIONAR_QTDE) VALUES ('PIZ', "
        "'PIZZA', 'UN', 1, 'N', 'S')",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (203, 'PIZ', 1, 60)",
    });
    config("Produtos-Pos_CaracCodBarra", "2");
    config("Produtos-QTDE_CaracCodBarra", "4");
    config("Produtos-Pos_CaracValBarra", "8");
    config("Produtos-QTDE_CaracValBarra", "5");
    config("PEDIDO-RAMO_PIZZARIA", "S");
    int consultas = 0;
    EntradaMesa entrada(
        [&]() -> std::optional<EntradaMesa::Escolha> {
            ++consultas;
            return EntradaMesa::Escolha { QStringLiteral("Z"), d("6") };
        },
        [](const QString&) { return 3; });

    // X is a code and Z's manufacturer's code: asked first; Yes goes on with the barcode, the manufacturer's
    // code (which finds Z) and the internal code, in that order.
    LinhaEntradaMesa l { QStringLiteral("x"), {}, {} };
    mensagens().responder(RespSim);
    ResolucaoMesa r = entrada.Resolve_Codigo(l);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("pelo campo CODIGO quanto pelo CODIGO_FABRICANTE.")));
    EXPECT_EQ(l.codigo, QStringLiteral("Z"));
    EXPECT_EQ(l.quantidade, QStringLiteral("1"));
    EXPECT_EQ(l.unitario, d("6"));
    EXPECT_EQ(r.foco, FocoMesa::Quantidade);
    EXPECT_FALSE(r.gravar);
    l = { QStringLiteral("X"), {}, {} };
    mensagens().responder(RespNao);
    EXPECT_EQ(entrada.Resolve_Codigo(l).foco, FocoMesa::Codigo) << "No stops";
    EXPECT_TRUE(l.quantidade.isEmpty());

    // A scale label (value 12,34): the label's quantity at the group-1 price, written at once.
    l = { QStringLiteral("2123400012343"), {}, {} };
    r = entrada.Resolve_Codigo(l);
    EXPECT_EQ(l.codigo, QStringLiteral("BAL1"));
    EXPECT_EQ(l.quantidade, QStringLiteral("0,5"));
    EXPECT_EQ(l.unitario, d("24.68"));
    EXPECT_TRUE(r.gravar);
    EXPECT_EQ(r.foco, FocoMesa::Codigo);

    // A barcode with an empty quantity: one unit.
    l = { QStringLiteral("7891000100103"), {}, {} };
    r = entrada.Resolve_Codigo(l);
    EXPECT_EQ(l.codigo, QStringLiteral("X"));
    EXPECT_EQ(l.quantidade, QStringLiteral("1"));
    EXPECT_TRUE(r.gravar);

    // Nothing typed: the look-up; a pizza: the fraction dialog's thirds.
    l = {};
    entrada.Resolve_Codigo(l);
    EXPECT_EQ(consultas, 1);
    EXPECT_EQ(l.codigo, QStringLiteral("Z"));
    QStringList tercos;
    for (int i = 0; i < 3; ++i) {
        l = { QStringLiteral("PIZ"), {}, {} };
        EXPECT_EQ(entrada.Resolve_Codigo(l).foco, FocoMesa::ValorUnitario);
        tercos << l.quantidade;
    }
    EXPECT_EQ(tercos, QStringList({ QStringLiteral("0,33"), QStringLiteral("0,33"), QStringLiteral("0,34") }));

    // A code longer than any code column names no product: the look-up.
    l = { QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), {}, {} };
    EXPECT_EQ(entrada.Resolve_Codigo(l).foco, FocoMesa::Quantidade);
    EXPECT_EQ(consultas, 2);
    EXPECT_EQ(l.codigo, QStringLiteral("Z"));
}

// n parts always add up to one whole: n-1 of 1/n to two places (an exact half to the even digit), the last
// the rest; the next whole starts after the n-th, and another count starts a whole of its own.
TEST(FracaoItem, DeDoisANovePartesSomamUmInteiro)
{
    struct Caso {
        int n;
        const char* esperadas;
    };
    const Caso casos[] = {
        { 2, "0.50 0.50" },
        { 3, "0.33 0.33 0.34" },
        { 4, "0.25 0.25 0.25 0.25" },
        { 5, "0.20 0.20 0.20 0.20 0.20" },
        { 6, "0.17 0.17 0.17 0.17 0.17 0.15" },
        { 7, "0.14 0.14 0.14 0.14 0.14 0.14 0.16" },
        { 8, "0.12 0.12 0.12 0.12 0.12 0.12 0.12 0.16" },
        { 9, "0.11 0.11 0.11 0.11 0.11 0.11 0.11 0.11 0.12" },
    };
    for (const Caso& c : casos) {
        FracoesItem fracoes;
        for (int inteiro = 0; inteiro < 2; ++inteiro) {
            QStringList vistas;
            Decimal soma;
            for (int i = 0; i < c.n; ++i) {
                const Decimal q = fracoes.Proxima_Fracao(c.n);
                vistas << q.toString(2);
                soma += q;
            }
            EXPECT_EQ(vistas.join(QLatin1Char(' ')), QString::fromLatin1(c.esperadas)) << c.n << " whole " << inteiro;
            EXPECT_EQ(soma, Decimal(1)) << c.n;
            EXPECT_TRUE(fracoes.soma().isZero()) << c.n;
        }
    }
    // Two sixths, then thirds: the thirds make a whole of their own.
    FracoesItem fracoes;
    fracoes.Proxima_Fracao(6);
    fracoes.Proxima_Fracao(6);
    QStringList tercos;
    for (int i = 0; i < 3; ++i)
        tercos << fracoes.Proxima_Fracao(3).toString(2);
    EXPECT_EQ(tercos, QStringList({ QStringLiteral("0.33"), QStringLiteral("0.33"), QStringLiteral("0.34") }));
}

// The last fraction's line takes what the others left of the whole's price (the mean of its fractions' prices).
TEST(FracaoItem, AUltimaFracaoFechaOPrecoDoInteiro)
{
    struct Caso {
        const char* nome;
        int n;
        QList<Decimal> precos;
        const char* totais;
    };
    const auto d = [](const char* t) { return Decimal::fromString(QString::fromLatin1(t)); };
    const Caso casos[] = {
        { "thirds of 45,90", 3, { d("45.90"), d("45.90"), d("45.90") }, "15.15 15.15 15.60" },
        { "sixths of 45,90", 6, QList<Decimal>(6, d("45.90")), "7.80 7.80 7.80 7.80 7.80 6.90" },
        { "three flavours", 3, { d("40"), d("45"), d("50") }, "13.20 14.85 16.95" },
        { "halves", 2, { d("39.90"), d("44.90") }, "19.95 22.45" },
    };
    for (const Caso& c : casos) {
        FracoesItem fracoes;
        QStringList totais;
        for (const Decimal& preco : c.precos)
            totais << fracoes.Total_Linha(fracoes.Proxima_Fracao(c.n), preco, Arredondamento::MeioParaCima).toString(2);
        EXPECT_EQ(totais.join(QLatin1Char(' ')), QString::fromLatin1(c.totais)) << c.nome;
    }

    // A line at another quantity than the one proposed is no fraction; a whole whose fraction was not written
    // here prices its last line as any other.
    FracoesItem fracoes;
    fracoes.Proxima_Fracao(3);
    EXPECT_EQ(fracoes.Total_Linha(Decimal(1), d("45.90"), Arredondamento::MeioParaCima), d("45.90"));
    fracoes.Proxima_Fracao(3);
    EXPECT_EQ(fracoes.Total_Linha(fracoes.Proxima_Fracao(3), d("45.90"), Arredondamento::MeioParaCima), d("15.61"));
}

TEST(FracaoItem, EntradasDoPizzariaIni)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("Pizzaria.Ini"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[PIZZARIA]\nFracao=\"2 - MEIA|MEIA\"|3 - TERCOS||4 - QUARTOS|INTEIRA\n");
    f.close();
    const QStringList e = Fracoes_Pizzaria(arquivo);
    ASSERT_EQ(e.size(), 4);
    EXPECT_EQ(e[0], QStringLiteral("2 - MEIA|MEIA"));
    EXPECT_EQ(Qtde_Da_Fracao(e[0]), 2);
    EXPECT_EQ(Qtde_Da_Fracao(e[2]), 4);
    EXPECT_EQ(Qtde_Da_Fracao(e[3]), 1);
    EXPECT_TRUE(Fracoes_Pizzaria(pasta.filePath(QStringLiteral("nada.ini"))).isEmpty());
}

} // namespace
} // namespace pellurix
