/*
 * Checks the stock and cost rules on two levels. The first two tests call the arithmetic alone,
 * with tables of decimal texts and no database. The others start from a fixture that fixes the
 * clock and stores products, sub-products and a second branch, call the functions that read and
 * write those rows, and compare the balances, costs, quotes and audit texts left. Their expected
 * figures rest on the fixture's amounts, so a change there reaches several tests.
 */
#include "shared/estoque/Custos.h"
#include "shared/estoque/Estoque.h"
#include "shared/estoque/Orcamentos.h"
#include "shared/estoque/RegraEstoque.h"

#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "testsupport/AmbienteTeste.h"

#include <QDate>
#include <QSqlQuery>
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

using ::pellurix::teste::d;

// Average cost over a sequence of purchases, both methods, the arithmetic alone.
TEST(CustoMedio, SequenciaDeComprasPelosDoisMetodos)
{
    struct Caso {
        MetodoCustoMedio metodo;
        const char *custoMedio, *pcoCusto, *estoque, *qtde, *custo, *esperado;
    };
    // With S in stock and Q entering, the mean is (S x old cost + Q x entry cost) / (S + Q).
    // Method 1: (3 x 10 + 7 x 11) / 10 = 10.7. Method 2 starts from 9 instead of 10: (10 x 9 + 10
    // x 12) / 20 = 10.5. When S + Q is 0, method 1 gives the entry cost and method 2 keeps the
    // average.
    const Caso casos[] = {
        // Method 1 weighs the cost price by the stock.
        { MetodoCustoMedio::PeloCusto, "9", "10", "10", "10", "12", "11.00000000" },
        { MetodoCustoMedio::PeloCusto, "9", "10", "3", "7", "11", "10.70000000" },
        { MetodoCustoMedio::PeloCusto, "9", "10", "0", "5", "12", "12" }, // no stock: the entry cost
        { MetodoCustoMedio::PeloCusto, "9", "0", "10", "5", "12", "12" }, // no cost price: the entry cost
        { MetodoCustoMedio::PeloCusto, "9", "10", "10", "0", "12", "9" }, // nothing entered: kept
        { MetodoCustoMedio::PeloCusto, "9", "10", "-5", "5", "12", "12" }, // stock back to 0: no division
        // Method 2 weighs the average cost.
        { MetodoCustoMedio::PeloCustoMedio, "9", "10", "10", "10", "12", "10.50000000" },
        { MetodoCustoMedio::PeloCustoMedio, "10", "0", "3", "0", "12", "10.00000000" },
        { MetodoCustoMedio::PeloCustoMedio, "10", "0", "1", "2", "10.01", "10.00666667" },
        { MetodoCustoMedio::PeloCustoMedio, "9", "10", "-5", "5", "12", "9" }, // S = -Q: kept
        { MetodoCustoMedio::Nenhum, "9", "10", "10", "10", "12", "7.5" }, // the caller's cost
    };
    for (const Caso& c : casos) {
        const Decimal r = custoMedioAposEntrada(
            c.metodo, { d(c.custoMedio), d(c.pcoCusto), d(c.estoque) }, d(c.qtde), d(c.custo), d("7.5"));
        // Compared as text, so the decimals count too: a divided result has eight places, while a
        // cost passed through keeps its own, as in 12.
        EXPECT_EQ(r.toString(), QString::fromLatin1(c.esperado))
            << int(c.metodo) << " S=" << c.estoque << " Q=" << c.qtde;
    }
}

TEST(Orcamento, DivisoresZeroNaoDividem)
{
    // outros is the sum of the quote's other lines; perc and valor are its discount in percent and
    // in money. comDesconto is the line's total less its share of that discount.
    struct Caso {
        const char *qtde, *outros, *perc, *valor, *preco, *custo;
        const char *total, *comDesconto, *liquido, *lucro;
    };
    // First case: 2 x 50 = 100 and the other 100 make a gross of 200, 180 after 10 %. The line is
    // half of it, so it keeps 90 and earns 90 - 2 x 30 = 30. In the third, a gross of 0 leaves the
    // line undiscounted: 50, earning 50 - 30 = 20.
    const Caso casos[] = {
        { "2", "100", "10", "0", "50", "30", "100", "90", "180", "30" },
        { "0", "0", "10", "5", "50", "30", "0", "0", "-5", "0" }, // quantity 0, gross 0
        { "1", "-50", "0", "0", "50", "30", "50", "50", "0", "20" }, // gross 0 from a negative item
        { "3", "0", "0", "0", "0", "2", "0", "0", "0", "-6" }, // price 0
    };
    for (const Caso& c : casos) {
        const auto v = calculaItemOrcamento({ d(c.qtde), d(c.outros), d(c.perc), d(c.valor), {}, {} }, d(c.preco), d(c.custo));
        EXPECT_EQ(v.total, d(c.total)) << c.qtde << '/' << c.outros;
        EXPECT_EQ(v.totalComDesconto, d(c.comDesconto)) << c.qtde << '/' << c.outros;
        EXPECT_EQ(v.liquidoOrcamento, d(c.liquido)) << c.qtde << '/' << c.outros;
        EXPECT_EQ(v.lucro, d(c.lucro)) << c.qtde << '/' << c.outros;
    }
    // Scales a value from an old total to a new one: 30 x 100 / 90, to six places. Either total at
    // zero gives zero.
    EXPECT_EQ(valorReescalado(d("30"), d("0"), d("200")), Decimal());
    EXPECT_EQ(valorReescalado(d("30"), d("100"), d("0")), Decimal());
    EXPECT_EQ(valorReescalado(d("30"), d("90"), d("100")), d("33.333333"));
}

// T1 has both costs, 10 and 9, so the two average methods give different results, and it is made
// of S1 and S2. T2 has stock in both branches but no composition and no cost.
class Estoque : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        plataforma::fixarRelogio(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
        executarSql({
            "insert into FILIAIS (CODIGO, NOME, ATIVA) values (2, 'FILIAL DOIS', 'S')",
            "insert into PRODUTOS (CODIGO, NOME, PCO_CUSTO, CUSTO_MEDIO, ESTOQUE_ATUAL_FILIAL1, ESTOQUE_ATUAL_FILIAL2) "
            "values ('T1', 'PARAFUSO', 10, 9, 10, 0)",
            "insert into PRODUTOS (CODIGO, NOME, ESTOQUE_ATUAL_FILIAL1, ESTOQUE_ATUAL_FILIAL2) values ('T2', 'PORCA', 5, 7.5)",
            "insert into SUB_PRODUTO (CODIGO, NOME, ESTOQUE_ATUAL_FILIAL1) values ('S1', 'ACO', 100)",
            "insert into SUB_PRODUTO (CODIGO, NOME, ESTOQUE_ATUAL_FILIAL1) values ('S2', 'TINTA', 10)",
            "insert into SUB_PRODUTO_ITENS (CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE_UTILIZADA) values ('T1', 'S1', 0.125)",
            "insert into SUB_PRODUTO_ITENS (CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE_UTILIZADA) values ('T1', 'S2', 0.3333)",
        });
    }
    // Only the start of the text is matched, so the words passed must tell the entries apart:
    // ALTEROU CUSTOS does not take in ALTEROU CUSTO DO.
    QStringList auditoria(const QString& comeco)
    {
        QStringList linhas;
        QSqlQuery q = Executa_Select(
            QStringLiteral("select HISTORICO from AUDITOR where HISTORICO starting with ? order by CODIGO"), { comeco });
        while (q.next())
            linhas << q.value(0).toString();
        return linhas;
    }
};

// Each call follows the setting as it stands: 10 units entering at 12 give 10.5 from the average
// cost 9 under 2, 11 from the cost price 10 under 1, and the last argument, 1, under 0.
TEST_F(Estoque, CustoMedioLidoDoProdutoSegueOMetodoConfigurado)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Produtos-CalcularCustoMedio"), QStringLiteral("2"), QStringLiteral("N")));
    EXPECT_EQ(Calcula_Custo_Medio(QStringLiteral("T1"), 1, d("10"), d("12"), d("1")), d("10.5"));
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Produtos-CalcularCustoMedio"), QStringLiteral("1"), QStringLiteral("N")));
    EXPECT_EQ(Calcula_Custo_Medio(QStringLiteral("T1"), 1, d("10"), d("12"), d("1")), d("11"));
    EXPECT_EQ(Calcula_Custo_Medio(QStringLiteral("T1"), 2, d("10"), d("12"), d("1")), d("12")) << "no stock in branch 2";
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Produtos-CalcularCustoMedio"), QStringLiteral("0"), QStringLiteral("N")));
    EXPECT_EQ(Calcula_Custo_Medio(QStringLiteral("T1"), 1, d("10"), d("12"), d("1")), d("1"));
}

// The rows a document moves, by why it moves the product: T1 is made of S1 (0,125) and S2 (0,3333); T3's stock is
// held by the product T2 (2 per unit), T4's by the sub-product S2 (3 per unit), T5's by a code registered nowhere.
TEST_F(Estoque, RegraDoEstoquePorTipoDeProdutoESentido)
{
    executarSql({ "insert into PRODUTOS (CODIGO, NOME, PRODUTO_BAIXA, QTDE_BAIXA_PROD) values ('T3', 'CAIXA', 'T2', 2)",
        "insert into PRODUTOS (CODIGO, NOME, PRODUTO_BAIXA, QTDE_BAIXA_PROD) values ('T4', 'LATA', 'S2', 3)",
        "insert into PRODUTOS (CODIGO, NOME, PRODUTO_BAIXA, QTDE_BAIXA_PROD) values ('T5', 'AVULSO', 'NENHUM', 1)" });
    using S = SentidoEstoque;
    struct Caso {
        const char* produto;
        S sentido;
        const char* linhas; // table:code:delta, * for the product's own row
    };
    // Each case moves 4 units. Only the two customer directions reach the composition: S1 moves 4
    // x 0.125 = 0.5 and S2 4 x 0.3333 = 1.3332, rounded to 1.33. A product held by another yields
    // that one's row without the mark, 4 x 2 = 8 of T2. A product not registered still yields its
    // own row, while one whose holder is not registered yields none.
    const Caso casos[] = {
        { "T2", S::SaidaAoCliente, "PRODUTOS:T2:-4*" },
        { "T1", S::Entrada, "PRODUTOS:T1:4*" },
        { "T1", S::Saida, "PRODUTOS:T1:-4*" },
        { "T1", S::SaidaAoCliente, "PRODUTOS:T1:-4* SUB_PRODUTO:S1:-0.5 SUB_PRODUTO:S2:-1.33" },
        { "T1", S::VoltaDoCliente, "PRODUTOS:T1:4* SUB_PRODUTO:S1:0.5 SUB_PRODUTO:S2:1.33" },
        { "T3", S::Entrada, "PRODUTOS:T2:8" },
        { "T3", S::SaidaAoCliente, "PRODUTOS:T2:-8" },
        { "T4", S::Saida, "SUB_PRODUTO:S2:-12" },
        { "T4", S::VoltaDoCliente, "SUB_PRODUTO:S2:12" },
        { "T5", S::SaidaAoCliente, "" },
        { "NAOEXISTE", S::Entrada, "PRODUTOS:NAOEXISTE:4*" },
    };
    UnidadeDeTrabalho unidade;
    for (const Caso& c : casos) {
        QStringList linhas;
        // This only lists the rows and changes no balance. Their order matters, since the joined
        // text is compared whole: the product first, then its sub-products.
        for (const LinhaEstoque& l : Linhas_Estoque_Movidas(unidade, QString::fromLatin1(c.produto), d("4"), c.sentido))
            linhas << l.tabela + QLatin1Char(':') + l.codigo + QLatin1Char(':') + l.delta.normalizado().toString()
                    + (l.doProprio ? QStringLiteral("*") : QString());
        EXPECT_EQ(linhas.join(QLatin1Char(' ')).toStdString(), c.linhas) << c.produto << ' ' << int(c.sentido);
    }
    // Applied in the branch named: branch 2's columns move, branch 1's stay.
    Move_Estoque_Documento(unidade, QStringLiteral("T1"), 2, d("2"), S::SaidaAoCliente, {});
    unidade.commit();
    EXPECT_EQ(Estoque_Produto_Filial(QStringLiteral("T1"), 2), d("-2"));
    // The two readers count differently: the product one takes the branch number, the sub-product
    // one an index, so 1 here is branch 2 and 0 is branch 1. Two units use 2 x 0.125 = 0.25 of S1,
    // whose balance in branch 2 was never filled and counts as zero.
    EXPECT_EQ(Estoque_SubProduto_Filial(QStringLiteral("S1"), 1), d("-0.25"));
    EXPECT_EQ(Estoque_SubProduto_Filial(QStringLiteral("S1"), 0), d("100"));
}

TEST_F(Estoque, SubProdutosMovemPeloFatorDaComposicao)
{
    {
        UnidadeDeTrabalho unidade;
        // With true the code is a product's and its sub-products move by quantity times factor;
        // with false it is the sub-product itself and moves by the quantity. The column name may
        // be in lower case.
        EXPECT_TRUE(Atualiza_Estoque_SubProduto(unidade, QStringLiteral("T1"), QStringLiteral("estoque_atual_filial1"),
            true, d("3"), QStringLiteral("-"), {}));
        EXPECT_TRUE(Atualiza_Estoque_SubProduto(unidade, QStringLiteral("S2"), QStringLiteral("ESTOQUE_ATUAL_FILIAL1"),
            false, d("0.5"), QStringLiteral("+"), {}));
        // The operator * returns true but moves nothing; otherwise S2 would not end at 9.50.
        EXPECT_TRUE(Atualiza_Estoque_SubProduto(unidade, QStringLiteral("S2"), QStringLiteral("ESTOQUE_ATUAL_FILIAL1"),
            false, d("9"), QStringLiteral("*"), {}));
        EXPECT_FALSE(Atualiza_Estoque_SubProduto(
            unidade, QStringLiteral("S2"), QStringLiteral("PCO_CUSTO"), false, d("9"), QStringLiteral("+"), {}));
        unidade.commit();
    }
    EXPECT_EQ(Estoque_SubProduto_Filial(QStringLiteral("S1"), 0).toString(), d("99.62").toString()); // 100 - 0.38 (0.375 at two places)
    // Index -1 reads branch 1, like 0. The 0.9999 used, 3 x 0.3333, is rounded to 1.00 before it
    // is subtracted.
    EXPECT_EQ(Estoque_SubProduto_Filial(QStringLiteral("S2"), -1).toString(), d("9.50").toString()); // 10 - 1.00 + 0.50
    EXPECT_EQ(Estoque_SubProduto_Filial(QStringLiteral("NAO"), 0).toString(), Decimal().toString());
    EXPECT_EQ(Busca_Codigo_SubProduto(QStringLiteral("S1")), QStringLiteral("S1"));
    EXPECT_EQ(Busca_Codigo_SubProduto(QStringLiteral("  ")), QString());
}

TEST_F(Estoque, TransferenciaCanceladaUmaSoVezComAuditoriaPorItem)
{
    // Only the transfer's rows go in, not its movement: the fixture's balances count as those left
    // after it, so cancelling adds to branch 1 and takes from branch 2.
    executarSql({
        "insert into TRF_BASIC (CHAVE_TRANSF, ORIGEM, DESTINO, STATUS) values (71, 1, 2, 'A')",
        "insert into TRF_ITENS (CHAVE_TRANSF, ORDEM, CODIGO_PRODUTO, QTDE) values (71, 1, 'T1', 4)",
        "insert into TRF_ITENS (CHAVE_TRANSF, ORDEM, CODIGO_PRODUTO, QTDE) values (71, 2, 'T2', 2.5)",
    });
    // A transfer saved before the ledger began: its lines come back by the stock rule.
    documentosAnterioresAoRazao();
    // The second cancellation finds it cancelled: it says so and gives nothing back again.
    for (const bool primeira : { true, false }) {
        TDescTransacao transacao;
        EXPECT_EQ(Cancela_Transferencia(71, QStringLiteral("ENVIADA POR ENGANO"), transacao, true), primeira);
    }
    EXPECT_EQ(Estoque_Produto_Filial(QStringLiteral("T1"), 1).normalizado().toString(), d("14").toString());
    // Branch 2 had none of T1, and 0 - 4 leaves it negative: a lack of stock at the destination
    // does not stop the cancellation.
    EXPECT_EQ(Estoque_Produto_Filial(QStringLiteral("T1"), 2).normalizado().toString(), d("-4").toString());
    EXPECT_EQ(Estoque_Produto_Filial(QStringLiteral("T2"), 1).normalizado().toString(), d("7.5").toString());
    EXPECT_EQ(Estoque_Produto_Filial(QStringLiteral("T2"), 2).normalizado().toString(), d("5").toString());
    EXPECT_EQ(Estoque_Produto_Filial(QStringLiteral("NAO"), 1).normalizado().toString(), Decimal().toString());
    // Two attempts, but one entry for each of the two items: the refused one writes none.
    EXPECT_EQ(auditoria(QStringLiteral("CANCELOU TRANSF")).join(QLatin1Char('\n')).toStdString(),
        QStringList({ QStringLiteral("CANCELOU TRANSF DE PROD, CHAVE=71 FILIAL ORIG=1FILIAL DESTINO=2 PROD=T1 QTDE=4 (AUTORIZADOR=0)"),
            QStringLiteral("CANCELOU TRANSF DE PROD, CHAVE=71 FILIAL ORIG=1FILIAL DESTINO=2 PROD=T2 QTDE=2.5 (AUTORIZADOR=0)") }).join(QLatin1Char('\n')).toStdString());
    QSqlQuery q = Executa_Select(
        QStringLiteral("select STATUS, CANCELADA_POR, DATA_CANCELAMENTO, OBS from TRF_BASIC where CHAVE_TRANSF = 71"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), QStringLiteral("C"));
    EXPECT_EQ(q.value(1).toInt(), 1); // the logged user
    EXPECT_EQ(q.value(2).toDate(), QDate(2024, 5, 10));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("ENVIADA POR ENGANO"));
}

TEST_F(Estoque, ComposicaoReescritaSoComLinhasValidas)
{
    const auto gravar = [](const QList<ItemCusto>& grade, const QString& produto) {
        UnidadeDeTrabalho unidade;
        Grava_Custos_Prod_Final(grade, unidade, produto);
        unidade.commit();
    };
    // Neither line saved here survives the next save, which replaces the whole composition even
    // though one of its own lines is skipped.
    gravar({ { QStringLiteral("S1"), QStringLiteral("s"), d("2"), d("1.5"), {}, {}, {}, {}, {}, d("3") },
               { QStringLiteral("1"), QStringLiteral("C"), d("1"), d("4"), d("5"), {}, d("2"), {}, d("1.25"), d("4") } },
        QStringLiteral("T1"));
    gravar({ { QStringLiteral("S9"), QStringLiteral("S"), d("1"), {}, {}, {}, {}, {}, {}, {} },
               { QStringLiteral("1"), QStringLiteral("C"), d("1"), d("6"), d("7"), {}, d("3"), {}, d("1"), d("6") } },
        QStringLiteral("T1")); // the unknown sub-product is skipped
    gravar({}, QStringLiteral("T1")); // an empty grid keeps what is stored
    gravar({ { QStringLiteral("S1"), QStringLiteral("S"), d("1"), {}, {}, {}, {}, {}, {}, {} } }, QStringLiteral("NAO"));

    QSqlQuery q = Executa_Select(QStringLiteral("select CODIGO_PRODUTO, TIPO_CUSTO, COD_SUB_PRODUTO, COD_PLANO_CONTA, "
                                                "PCO_COMPRA from CUSTOS_PROD_FINAL order by CODIGO_PRODUTO"));
    QStringList linhas;
    while (q.next())
        linhas << QStringList { q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
            q.value(3).toString(), decimalDoCampo(q, 4).normalizado().toString() }
                      .join(QLatin1Char('|'));
    // The query reads the whole table, so one row also proves that nothing was stored for S9 or
    // NAO. It is the account line of the second save: type C is stored as PC, with its code in
    // both code columns.
    EXPECT_EQ(linhas, QStringList { QStringLiteral("T1|PC|1|1|6") });
    EXPECT_EQ(Perc_Frete_Custo(QStringLiteral("T1")), d("7"));
    EXPECT_EQ(Perc_ICMS_Subst_Custo(QStringLiteral("T1")), d("3"));
    EXPECT_EQ(Perc_Outras_Desp_Custo(QStringLiteral("T1")), d("1"));
    EXPECT_EQ(auditoria(QStringLiteral("ALTEROU CUSTOS")).size(), 3);

    UnidadeDeTrabalho unidade;
    // 10 and 10.00 are the same number, so this call writes no entry; the next one does, with
    // 12.345 shown as 12,35.
    Audita_Custo_Produto(unidade, QStringLiteral("T1"), d("10"), d("10.00"));
    Audita_Custo_Produto(unidade, QStringLiteral("T1"), d("10"), d("12.345"));
    unidade.commit();
    EXPECT_EQ(auditoria(QStringLiteral("ALTEROU CUSTO DO")).join(QLatin1Char('\n')).toStdString(),
        "ALTEROU CUSTO DO PRODUTO COD: T1 DE 10,00 PARA 12,35 (AUTORIZADOR=0)");
}

TEST_F(Estoque, OrcamentosSeguemPrecoECustoNovos)
{
    // T1 now sells for 60 while the quote still has it at 50. The quote stands at 2 x 50 + 100 =
    // 200, less 10 % = 180, in two plan rows of 90.
    executarSql({
        "insert into PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) values (9001, 'T1', 1, 60)",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, DESCONTO_PERCENT, DESCONTO_VALOR, FRETE, MAO_OBRA, "
        "VR_TOTAL_LIQUIDO) values (9001, 'ORC', 10, 0, 0, 0, 180)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, VALOR_TOTAL) "
        "values (9001, 1, 'T1', 2, 50, 100)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, VALOR_TOTAL) "
        "values (9001, 2, 'T2', 1, 100, 100)",
        "insert into VEN_PLANO (CHAVE_TABELA, ORDEM, VALOR, VALOR_BRUTO) values (9001, 1, 90, 100)",
        "insert into VEN_PLANO (CHAVE_TABELA, ORDEM, VALOR, VALOR_BRUTO) values (9001, 2, 90, 100)",
    });
    QStringList perguntas;
    const auto sim = [&](const QString& texto, const QString&) {
        perguntas << texto;
        return true;
    };
    // The arguments are the cost and price from before the change, compared with the 10 and 60
    // stored now. Equal values return false without a question; an old price of 50 raises one,
    // about the price alone.
    EXPECT_FALSE(Atualiza_Orcamentos_Produto(QStringLiteral("T1"), d("10"), d("60"), sim)) << "nothing changed";
    EXPECT_TRUE(Atualiza_Orcamentos_Produto(QStringLiteral("T1"), d("10"), d("50"), sim));
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_TRUE(perguntas[0].contains(QStringLiteral("preço de venda")));

    QSqlQuery item = Executa_Select(QStringLiteral(
        "select VALOR_UNITARIO, VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO, LUCRO from VEN_ITENS where CHAVE_TABELA = 9001 and ORDEM = 1"));
    ASSERT_TRUE(item.next());
    EXPECT_EQ(decimalDoCampo(item, 0), d("60"));
    EXPECT_EQ(decimalDoCampo(item, 1), d("120"));
    EXPECT_EQ(decimalDoCampo(item, 2), d("108")); // 10 % of the quote's 220, its share of 120
    EXPECT_EQ(decimalDoCampo(item, 3), d("88")); // 108 - 2 x 10
    QSqlQuery basico = Executa_Select(QStringLiteral("select VR_TOTAL_LIQUIDO from VEN_BASIC where CHAVE_TABELA = 9001"));
    ASSERT_TRUE(basico.next());
    // 120 + 100 = 220, less 10 %; the T2 line counts at its stored price.
    EXPECT_EQ(decimalDoCampo(basico, 0), d("198"));
    QSqlQuery plano = Executa_Select(QStringLiteral("select VALOR, VALOR_BRUTO, VR_DESCONTO from VEN_PLANO where CHAVE_TABELA = 9001"));
    while (plano.next()) {
        EXPECT_EQ(decimalDoCampo(plano, 0), d("99")); // 90 of 180, now of 198
        EXPECT_EQ(decimalDoCampo(plano, 1), d("110"));
        EXPECT_EQ(decimalDoCampo(plano, 2), Decimal());
    }
    EXPECT_EQ(auditoria(QStringLiteral("ALTEROU PREÇO VENDA DO ÍTEM")).size(), 1);
    EXPECT_EQ(auditoria(QStringLiteral("ALTEROU LUCRO DO ÍTEM")).size(), 1);
}

} // namespace
} // namespace pellurix
