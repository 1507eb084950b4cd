/*
 * Checks the pricing arithmetic twice: on cost rows built in memory, and on rows loaded from a
 * database filled for the test. Rows go through Totaliza_Custos, whose totals feed
 * Calcula_Preco_Final together with a margin and a currency factor. The plain tests need no
 * database; those on the CustosProduto fixture share the products T1, which has stored costs and a
 * bill of materials, and T2, which has neither. Amounts are written as decimal text and compared
 * exactly, so a change in where rounding happens shows up as a failure.
 */
#include "shared/estoque/CalculoPreco.h"

#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

// Amounts are parsed from text so that a value such as 10.005 never passes through a binary
// double, which could not hold it exactly.
Decimal D(const char* texto)
{
    return Decimal::fromString(QString::fromLatin1(texto));
}

// Builds a sub-product row with the fixed code 1. The percentages apply to the purchase price, not
// to one another: 100 with 10 % freight and 5 % IPI costs 115, not 115.5.
LinhaCustoFinal linha(const char* qtde, const char* pco, const char* frete, const char* icms, const char* st,
    const char* ipi, const char* outras)
{
    LinhaCustoFinal l;
    l.item.TipoCusto = QStringLiteral("S");
    l.item.Codigo_Custo = QStringLiteral("1");
    l.item.Qtde = D(qtde);
    l.item.Pco_Compra = D(pco);
    l.item.Perc_Frete = D(frete);
    l.item.Perc_ICMS = D(icms);
    l.item.Perc_ICMS_Subst = D(st);
    l.item.Perc_IPI = D(ipi);
    l.item.Perc_Outras_Desp = D(outras);
    // Has to come after the assignments: the unit cost and the row total are worked out from the
    // fields set above.
    Atualiza_Custos_Linha(l);
    return l;
}

// The worked example and the margin and factor around it: cost, result and final price as the boxes show
// them, and what the opener reads back.
TEST(CalculoPreco, MargemEFatorSobreOCustoTotal)
{
    // resultado is the cost with the margin, and preco is that times the factor, both as shown
    // with four decimals. precoVenda is the same price unrounded.
    struct Caso {
        QList<LinhaCustoFinal> linhas;
        const char *margem, *fator;
        const char *custo, *resultado, *preco, *precoVenda;
    };
    const Caso casos[] = {
        // 100 with 10 % freight and 5 % IPI, margin 30, factor 1.
        { { linha("1", "100", "10", "0", "0", "5", "0") }, "30", "1", "115", "149.5", "149.5", "149.5" },
        { { linha("1", "100", "10", "0", "0", "5", "0") }, "0", "1", "115", "115", "115", "115" },
        { { linha("1", "100", "10", "0", "0", "5", "0") }, "30", "5.25", "115", "149.5", "784.875", "784.875" },
        { { linha("1", "100", "10", "0", "0", "5", "0") }, "-100", "1", "115", "0", "0", "0" },
        // Two rows, every charge; a fraction of a cent kept in the unit cost, lost only in the boxes.
        { { linha("2", "10.005", "1", "2", "3", "4", "5"), linha("0.5", "3", "0", "0", "0", "0", "0") }, "12.5", "1.1",
            "24.5115", "27.5754", "30.333", "30.33298125" },
        { { linha("3", "0.3333", "0", "0", "0", "0", "0") }, "33.3333", "1", "0.9999", "1.3332", "1.3332",
            "1.3331996667" },
    };
    for (const Caso& c : casos) {
        // In the two-row case, 10.005 plus 15 % is 11.50575, twice that is 23.0115, and the second
        // row adds 1.5, giving 24.5115. With 12.5 % margin it is 27.5754375, shown as 27.5754. The
        // factor 1.1 multiplies the unrounded figure: 30.33298125, shown as 30.333. Starting from
        // the rounded 27.5754 would show 30.3329 instead.
        const TotaisCusto totais = Totaliza_Custos(c.linhas);
        const PrecoCalculado p = Calcula_Preco_Final(totais, D(c.margem), D(c.fator));
        EXPECT_EQ(totais.custoTotal, D(c.custo)) << c.margem << " x " << c.fator;
        EXPECT_EQ(p.resultado, D(c.resultado)) << c.margem << " x " << c.fator;
        EXPECT_EQ(p.precoFinal, D(c.preco)) << c.margem << " x " << c.fator;
        EXPECT_EQ(p.dados.Preco_Venda, D(c.precoVenda)) << c.margem << " x " << c.fator;
        EXPECT_EQ(p.dados.Perc_A_Lucrar, D(c.margem).arredondado(4, Arredondamento::MeioParaCima));
    }

    // The totals keep each charge as an amount, while the Fator_ fields hold it as a fraction of
    // the purchase total: 10 of freight over 100 gives 0.1.
    const TotaisCusto t = Totaliza_Custos({ linha("1", "100", "10", "0", "0", "5", "0") });
    EXPECT_EQ(t.pcoCompra, D("100"));
    EXPECT_EQ(t.frete, D("10"));
    EXPECT_EQ(t.ipi, D("5"));
    EXPECT_EQ(t.icms + t.icmsSubst + t.outrasDesp, Decimal());
    const Dados_Calculo_Preco d = Calcula_Preco_Final(t, D("30"), D("1")).dados;
    EXPECT_EQ(d.Custo_Total, D("115"));
    EXPECT_EQ(d.Pco_Compra, D("100"));
    EXPECT_EQ(d.Fator_Frete, D("0.1"));
    EXPECT_EQ(d.Fator_IPI, D("0.05"));
    EXPECT_EQ(d.Fator_ICMS, Decimal());
}

TEST(CalculoPreco, CompraZeroNaoDivide)
{
    // Quantity 0 makes the purchase total 0, which is the divisor of the Fator_ fields; they must
    // come out as zero instead of failing. The empty list at the end reaches the same case with no
    // row at all.
    const Dados_Calculo_Preco d
        = Calcula_Preco_Final(Totaliza_Custos({ linha("0", "100", "10", "1", "1", "5", "1") }), D("30"), D("1")).dados;
    EXPECT_EQ(d.Pco_Compra, Decimal());
    EXPECT_EQ(d.Fator_Frete, Decimal());
    EXPECT_EQ(d.Fator_IPI, Decimal());
    EXPECT_EQ(d.Fator_Outras_Desp, Decimal());
    EXPECT_EQ(d.Preco_Venda, Decimal());
    EXPECT_EQ(Calcula_Preco_Final(Totaliza_Custos({}), D("30"), D("1")).dados.Fator_ICMS_Subst, Decimal());
}

TEST(CalculoPreco, LinhaDeCustoUnitarioETipoERepeticao)
{
    // The percentages add up to 16.75, so the unit cost is 10 x 1.1675 = 11.675 and two units cost
    // 23.35.
    const LinhaCustoFinal l = linha("2", "10", "10", "1.5", "0", "5", "0.25");
    EXPECT_EQ(l.item.Custo_Unitario, D("11.675"));
    EXPECT_EQ(l.custoTotal, D("23.35"));
    // The type is accepted in either case and with spaces around it, and comes back as the
    // upper-case letter; an unknown or null one gives no value.
    EXPECT_EQ(Tipo_Custo_Valido(QStringLiteral(" s ")), QStringLiteral("S"));
    EXPECT_EQ(Tipo_Custo_Valido(QStringLiteral("c")), QStringLiteral("C"));
    EXPECT_FALSE(Tipo_Custo_Valido(QStringLiteral("X")));
    EXPECT_FALSE(Tipo_Custo_Valido(QString()));

    // Two rows repeat each other only if type and code both match. The row conta shares the code
    // but not the type, and outra still counts because its code is compared without the spaces, so
    // S with 1 is found twice.
    LinhaCustoFinal conta = l;
    conta.item.TipoCusto = QStringLiteral("C");
    LinhaCustoFinal outra = l;
    outra.item.Codigo_Custo = QStringLiteral(" 1 ");
    const QList<LinhaCustoFinal> lista { l, conta, outra };
    EXPECT_EQ(Conta_Custo_Repetido(lista, QStringLiteral("S"), QStringLiteral("1")), 2);
    EXPECT_EQ(Conta_Custo_Repetido(lista, QStringLiteral("C"), QStringLiteral("1")), 1);
    EXPECT_EQ(Mensagem_Custo_Repetido(QStringLiteral("S"), QStringLiteral(" 7")),
        QStringLiteral("custo sub-produto código [7] já foi lançado.|Obs: É permitido alterar o registro que já foi "
                       "lançado."));
}

TEST(CalculoPreco, PrecoPelaMargem)
{
    // The price is not rounded: 3.33 x 1.125 stays 3.74625. Unlike Calcula_Preco_Final, which
    // takes a margin of 0 or -100, this function gives no price unless the margin is positive.
    EXPECT_EQ(Preco_Pela_Margem(D("10"), D("30")), D("13"));
    EXPECT_EQ(Preco_Pela_Margem(D("3.33"), D("12.5")), D("3.74625"));
    EXPECT_FALSE(Preco_Pela_Margem(D("10"), D("0")));
    EXPECT_FALSE(Preco_Pela_Margem(D("10"), D("-5")));
}

// Gives T1 a stored composition that disagrees with its bill of materials, so that the tests can
// tell which source wins. T2 is left without costs, bill or price.
class CustosProduto : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the inserts would run on a database that was not prepared.
        if (HasFatalFailure())
            return;
        executarSql({
            "insert into PRODUTOS (CODIGO, NOME) values ('T1', 'MESA')",
            "insert into PRODUTOS (CODIGO, NOME) values ('T2', 'CADEIRA')",
            "insert into SUB_PRODUTO (CODIGO, NOME, PCO_COMPRA) values ('5', 'TAMPO', 40)",
            "insert into SUB_PRODUTO (CODIGO, NOME, PCO_COMPRA) values ('6', 'PE', 7.5)",
            "insert into CONTAS (CONTA, NOME, TIPO) values (5, 'MAO DE OBRA', 'S')",
            "insert into PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PERC_A_LUCRAR) values (77, 'T1', 1, 30)",
            // Stored: the account 5 and the top 5 (quantity 1); the bill of materials says 2 tops and 4 legs.
            "insert into CUSTOS_PROD_FINAL (CODIGO_PRODUTO, TIPO_CUSTO, COD_SUB_PRODUTO, COD_PLANO_CONTA, QTDE, "
            "PCO_COMPRA, PERC_FRETE) values ('T1', 'PC', '1', 5, 1, 20, 0)",
            "insert into CUSTOS_PROD_FINAL (CODIGO_PRODUTO, TIPO_CUSTO, COD_SUB_PRODUTO, COD_PLANO_CONTA, QTDE, "
            "PCO_COMPRA, PERC_FRETE) values ('T1', 'SP', '5', 1, 1, 40, 10)",
            "insert into SUB_PRODUTO_ITENS (CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE_UTILIZADA) values ('T1', '5', 2)",
            "insert into SUB_PRODUTO_ITENS (CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE_UTILIZADA) values ('T1', '6', 4)",
        });
    }
};

TEST_F(CustosProduto, ListaDaComposicaoEDaFichaTecnica)
{
    // The stored types PC and SP come back as C and S, and the type decides which code column is
    // read. Sub-product 5 takes quantity 2 from the bill but keeps its stored 10 % freight: 40
    // becomes 44, and 88 for two. Sub-product 6 exists only in the bill, so its price is the
    // register's 7.5. The 99 passed in appears in no row, since T1 has costs of its own.
    const QList<LinhaCustoFinal> linhas = Carrega_Custos_Produto(QStringLiteral("T1"), D("99"));
    QStringList vistas;
    for (const LinhaCustoFinal& l : linhas)
        vistas << QStringList { l.item.TipoCusto, l.item.Codigo_Custo, l.nome, l.item.Qtde.normalizado().toString(),
            l.item.Custo_Unitario.normalizado().toString(), l.custoTotal.normalizado().toString() }
                      .join(QLatin1Char('|'));
    // The account 5 keeps its quantity: only the sub-product 5 is the bill's item.
    EXPECT_EQ(vistas,
        (QStringList { QStringLiteral("C|5|MAO DE OBRA|1|20|20"), QStringLiteral("S|5|TAMPO|2|44|88"),
            QStringLiteral("S|6|PE|4|7.5|30") }));
    EXPECT_EQ(Margem_Preco_Produto(QStringLiteral("77")), D("30"));
    EXPECT_EQ(Produto_Do_Preco(QStringLiteral("77")), QStringLiteral("T1"));
    // A key with no price row and a key that is not a number both give margin zero, not an error.
    EXPECT_EQ(Margem_Preco_Produto(QStringLiteral("78")), Decimal());
    EXPECT_EQ(Margem_Preco_Produto(QStringLiteral("x")), Decimal());
}

// Reais give factor 1, dollars the latest quotation; both or neither give nothing.
TEST_F(CustosProduto, FatorPeloPrecoDeCompra)
{
    EXPECT_EQ(Fator_Calculo_Preco(D("10"), {}), D("1"));
    // With a dollar price but no quotation inserted yet, the factor is zero, which is distinct
    // from the missing value returned when both prices or neither are given.
    EXPECT_EQ(Fator_Calculo_Preco({}, D("2")), Decimal());
    executarSql({ "insert into DOLAR (CHAVE, DATA, COTACAO) values (1, '2024-05-01', 5.1)",
        "insert into DOLAR (CHAVE, DATA, COTACAO) values (2, '2024-05-09', 5.25)" });
    EXPECT_EQ(Fator_Calculo_Preco({}, D("2")), D("5.25"));
    EXPECT_FALSE(Fator_Calculo_Preco(D("10"), D("2")));
    EXPECT_FALSE(Fator_Calculo_Preco({}, {}));
    EXPECT_EQ(Chave_Preco_Grupo1(QStringLiteral("T1")), QStringLiteral("77"));
    EXPECT_EQ(Chave_Preco_Grupo1(QStringLiteral("T2")), QString());
}

TEST_F(CustosProduto, SemComposicaoUmaLinhaDoSubProdutoPadrao)
{
    // With no costs and no bill, one row is still returned, with the default code 1 and the price
    // passed in, even when that price is zero. The second call shows the row follows its own
    // argument: 1 x 123.45.
    const QList<LinhaCustoFinal> primeira = Carrega_Custos_Produto(QStringLiteral("T2"), Decimal());
    // Must be an ASSERT: the next lines index the list, which would be out of range if it were
    // empty.
    ASSERT_EQ(primeira.size(), 1);
    EXPECT_EQ(primeira[0].item.Codigo_Custo, QStringLiteral("1"));
    EXPECT_EQ(primeira[0].item.Pco_Compra, Decimal());
    const QList<LinhaCustoFinal> depois = Carrega_Custos_Produto(QStringLiteral("T2"), D("123.45"));
    ASSERT_EQ(depois.size(), 1);
    EXPECT_EQ(depois[0].item.Qtde, D("1"));
    EXPECT_EQ(depois[0].custoTotal, D("123.45"));
}

} // namespace
} // namespace pellurix
