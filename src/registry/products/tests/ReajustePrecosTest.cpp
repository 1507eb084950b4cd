/*
 * Checks the price adjustment from the arithmetic up to the whole operation on the database. A
 * request made by pedido() goes either through Reajusta_Precos, which asks and informs through
 * dialogs, or through Planeja_Reajuste and Aplica_Reajuste, which separate the reading from the
 * writing so that a change can be slipped in between. The tests compare all sale prices as one
 * text in key order, so a row touched by mistake shows up as well. Answers to dialogs are queued
 * before each call.
 */
#include "registry/products/ReajustePrecos.h"

#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

// Products R1 (group 7, supplier 1) with prices in two price groups of two branches, R2 with one price.
class ReajustePrecos : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        // The existing prices go first, which frees keys 1 to 4 and leaves only these rows for
        // LIST to return. R2 has no group, so an adjustment of group 7 must pass it by.
        executarSql(
            { "DELETE FROM PCO_PROD", "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'F2', 'F2', 'S')",
                "INSERT INTO GR_PRECO (CODIGO, NOME) VALUES (2, 'ATACADO')",
                "INSERT INTO GR_PROD (CODIGO, NOME) VALUES (7, 'PAPELARIA')",
                "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, CODIGO_GRUPO, PCO_CUSTO) VALUES ('R1', 'R1', "
                "'CANETA', 7, "
                "10)",
                "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, PCO_CUSTO) VALUES ('R2', 'R2', 'LAPIS', 2)",
                "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, FILIAL, PRECO_VENDA) VALUES (1, 'R1', 1, "
                "1, 12.34)",
                "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, FILIAL, PRECO_VENDA) VALUES (2, 'R1', 1, "
                "2, 13.00)",
                "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, FILIAL, PRECO_VENDA) VALUES (3, 'R1', 2, "
                "1, 11.11)",
                "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, FILIAL, PRECO_VENDA) VALUES (4, 'R2', 1, "
                "1, 5)" });
    }
    QString valor(const QString& sql) { return Consulta_Valor_SQL(sql).toString().trimmed(); }
    // The inner query sorts by key so that the list has a fixed order: three prices of R1, then
    // the one of R2.
    QString precos()
    {
        return valor(QStringLiteral("SELECT LIST(PRECO_VENDA, ' ') FROM (SELECT * FROM PCO_PROD ORDER BY CHAVE)"));
    }
    // The last text is a percentage in most scopes, but in the Moeda scope it is the new rate,
    // from which the percentage is worked out. Unless told otherwise, only sale prices are
    // adjusted.
    static PedidoReajuste pedido(
        EscopoReajuste escopo, const char* codigo, const char* percentual, bool venda = true, bool custo = false)
    {
        return { escopo, QString::fromLatin1(codigo), venda, custo, QString::fromLatin1(percentual) };
    }
};

TEST(ValorReajustarTest, CasosDoReajuste)
{
    const auto d = [](const char* t) { return Decimal::fromString(QString::fromLatin1(t)); };
    // 12.34 x 1.10 = 13.574, rounded to 13.57.
    EXPECT_EQ(ValorReajustar(d("12.34"), d("10")).toString(2), QStringLiteral("13.57"));
    // A reduction of 100 % is the case that ends exactly at zero.
    EXPECT_EQ(ValorReajustar(d("12.34"), d("-100")).toString(2), QStringLiteral("0.00"));
    EXPECT_EQ(ValorReajustar(d("0.05"), d("10")).toString(2), QStringLiteral("0.06")) << "0,055 half up";
    // 5,50 / 5,00 = 1.10, so 10 %. With an old rate of zero or an empty one there is nothing to
    // divide by, and the result has no value.
    EXPECT_EQ(
        Percentual_Moeda_Externa(QStringLiteral("5,00"), QStringLiteral("5,50"))->toString(2), QStringLiteral("10.00"));
    EXPECT_FALSE(Percentual_Moeda_Externa(QStringLiteral("0"), QStringLiteral("5,50")));
    EXPECT_FALSE(Percentual_Moeda_Externa(QString(), QStringLiteral("5,50")));
}

// One product's rows: each from its own value, whichever branch and price group; its cost once.
TEST_F(ReajustePrecos, CadaLinhaPeloProprioValor)
{
    // The first answer accepts the question, the second closes the message that follows.
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Reajusta_Precos(pedido(EscopoReajuste::Produto, "R1", "10", true, true)));
    // Each row is rounded to 2 places from its own price: 13.00 gives 14.30 and 11.11 gives 12.22
    // (from 12.221). The 8 places are only how the column is shown. R2 keeps its 5.
    EXPECT_EQ(precos(), QStringLiteral("13.57000000 14.30000000 12.22000000 5.00000000"));
    // R1 has three price rows, but its cost rises just once, from 10 to 11; raised once per price
    // row it would be 13.31.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT LIST(PCO_CUSTO, ' ') FROM (SELECT * FROM PRODUTOS WHERE CODIGO IN ('R1', 'R2') "
                             "ORDER BY CODIGO)")),
        QStringLiteral("11.00000000 2.00000000"));
    mensagens().responder({ RespSim, RespOK });
    // Only R1 belongs to group 7, so its three prices drop to zero and R2 is left as it was.
    ASSERT_TRUE(Reajusta_Precos(pedido(EscopoReajuste::Grupo, "7", "-100")));
    EXPECT_EQ(precos(), QStringLiteral("0.00000000 0.00000000 0.00000000 5.00000000"));
}

TEST_F(ReajustePrecos, RecusasNaoEscrevemNada)
{
    mensagens().responder({ RespSim, RespOK });
    // 0,00004 is not zero, yet it is refused with the same message as a missing percentage.
    EXPECT_FALSE(Reajusta_Precos(pedido(EscopoReajuste::Geral, "", "0,00004")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Informe o percentual de reajuste !")));
    mensagens().responder(RespOK);
    // Neither sale price nor cost is chosen, so there is nothing to adjust.
    EXPECT_FALSE(Reajusta_Precos(pedido(EscopoReajuste::Geral, "", "10", false, false)));
    mensagens().responder(RespOK);
    // A supplier code of one space counts as no code; it must not widen the adjustment to other
    // products.
    EXPECT_FALSE(Reajusta_Precos(pedido(EscopoReajuste::Fornecedor, " ", "10")));
    // The currency mode with no stored rate: refused, nothing written.
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Reajusta_Precos(pedido(EscopoReajuste::Moeda, "", "5,50")));
    // One comparison covers the four refusals above, since the prices are still those of SetUp.
    EXPECT_EQ(precos(), QStringLiteral("12.34000000 13.00000000 11.11000000 5.00000000"));
    // The refused rate of 5,50 must not be stored either, or the next adjustment would start from
    // it.
    EXPECT_TRUE(Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Geral-MoedaExterna"), false).isEmpty());
}

// Currency 5,00 -> 5,50 is 10 %: prices, costs and the rate change together; a cost row past the 500th failing (its
// new cost overflows the column) leaves all three as they were.
TEST_F(ReajustePrecos, MoedaTudoOuNada)
{
    // Without a stored old rate the request would be refused before any row is written, and the
    // rollback would go untested.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-MoedaExterna"), QStringLiteral("5,00"), QStringLiteral("N")));
    // Creates M0001 to M0600, each costing its own number, then raises M0500 to 90,000,000,000.
    // That still fits a 64-bit column with 8 decimal places, whose limit is about 92,233,720,368,
    // but 10 % more makes 99,000,000,000 and the update fails.
    executarSql(
        { "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 600) DO BEGIN INSERT INTO PRODUTOS (CODIGO, "
          "CODIGO_PRODUTO, NOME, PCO_CUSTO) VALUES ('M' || LPAD(:I, 4, '0'), 'M' || LPAD(:I, 4, '0'), 'ITEM', :I); "
          "I = I + 1; END END",
            "UPDATE PRODUTOS SET PCO_CUSTO = 90000000000 WHERE CODIGO = 'M0500'" });
    // The sum over the whole table is kept to compare after the failure, so a single cost left
    // changed among the hundreds of rows would be noticed.
    const QString custos = valor(QStringLiteral("SELECT SUM(PCO_CUSTO) FROM PRODUTOS"));
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Reajusta_Precos(pedido(EscopoReajuste::Moeda, "", "5,50", true, true)));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ERRO NO REAJUSTE")));
    EXPECT_EQ(precos(), QStringLiteral("12.34000000 13.00000000 11.11000000 5.00000000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT SUM(PCO_CUSTO) FROM PRODUTOS")), custos);
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("Geral-MoedaExterna")), QStringLiteral("5,00"));

    // With an ordinary cost in M0500 the same request must now succeed, which shows that the value
    // alone caused the failure.
    executarSql({ "UPDATE PRODUTOS SET PCO_CUSTO = 500 WHERE CODIGO = 'M0500'" });
    mensagens().responder({ RespSim, RespOK });
    ASSERT_TRUE(Reajusta_Precos(pedido(EscopoReajuste::Moeda, "", "5,50", true, true)));
    EXPECT_EQ(precos(), QStringLiteral("13.57000000 14.30000000 12.22000000 5.50000000"));
    // Read directly, the number comes as 550; in the lists it has 8 places because there the
    // database itself turns it into text.
    EXPECT_EQ(valor(QStringLiteral("SELECT PCO_CUSTO FROM PRODUTOS WHERE CODIGO = 'M0500'")), QStringLiteral("550"));
    // The new rate is stored as a number written without its last zero: 5,50 becomes 5,5.
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("Geral-MoedaExterna")), QStringLiteral("5,5"));
}

// Another workstation changes a price between the reading and the apply: nothing is written, and it is said.
TEST_F(ReajustePrecos, PrecoMudadoEntreLeituraEAplicacao)
{
    // The plan keeps the prices as they were read, and the later apply depends on them to notice a
    // change.
    const PlanoReajuste plano = Planeja_Reajuste(pedido(EscopoReajuste::Geral, "", "10", true, true), Decimal(10));
    // The general scope takes all four price rows, in both branches and price groups.
    ASSERT_EQ(plano.vendas.size(), 4);
    executarSql({ "UPDATE PCO_PROD SET PRECO_VENDA = 99 WHERE CHAVE = 3" });
    const ResultadoReajuste r = Aplica_Reajuste(plano);
    EXPECT_FALSE(r.aplicado);
    // The answer names the product code, not the key 3 of the changed row.
    EXPECT_EQ(r.alterado, QStringLiteral("R1"));
    // Keys 1, 2 and 4 keep their old prices although nobody changed them, and the other
    // workstation's 99 is not overwritten.
    EXPECT_EQ(precos(), QStringLiteral("12.34000000 13.00000000 99.00000000 5.00000000"));
    // The plan also included costs; they are held back together with the prices.
    EXPECT_EQ(valor(QStringLiteral("SELECT PCO_CUSTO FROM PRODUTOS WHERE CODIGO = 'R1'")), QStringLiteral("10"));
}

} // namespace
} // namespace pellurix
