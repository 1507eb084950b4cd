/*
 * Checks that storing a dollar quotation also recalculates the sale prices of products bought in
 * dollars, and that both are saved together or not at all. The fixture seeds three products and
 * one quotation; the tests store, refuse and delete quotations, then read prices and counts back
 * through SQL. Messages shown along the way need an answer prepared beforehand with
 * mensagens().responder.
 */
#include "registry/people_fiscal_finance/CotacaoDolar.h"

#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

// D1 bought at 10 dollars (freight 10 % among its costs, margin 50 % on its price row), D2 bought in reais, D3
// with both; the quotation of 02/05/2024 stored.
class CotacaoDolarTest : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        // Clearing PCO_PROD makes precos() list just these rows. The starting prices 1, 2 and 3
        // are unlike a calculated one, so an untouched price is easy to recognise.
        executarSql({ "DELETE FROM PCO_PROD",
            "INSERT INTO PRODUTOS (CODIGO, NOME, PCO_COMPRA, PCO_COMPRA_DOLAR) VALUES ('D1', 'UM', 0, 10)",
            "INSERT INTO PRODUTOS (CODIGO, NOME, PCO_COMPRA, PCO_COMPRA_DOLAR) VALUES ('D2', 'DOIS', 7, 0)",
            "INSERT INTO PRODUTOS (CODIGO, NOME, PCO_COMPRA, PCO_COMPRA_DOLAR) VALUES ('D3', 'TRES', 7, 3)",
            "INSERT INTO CUSTOS_PROD_FINAL (CODIGO_PRODUTO, TIPO_CUSTO, COD_SUB_PRODUTO, COD_PLANO_CONTA, PERC_FRETE) "
            "VALUES ('D1', 'PC', '1', 1, 10)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA, PERC_A_LUCRAR) VALUES (1, 'D1', "
            "1, "
            "1, 50)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA, PERC_A_LUCRAR) VALUES (2, 'D2', "
            "1, "
            "2, 50)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA, PERC_A_LUCRAR) VALUES (3, 'D3', "
            "1, "
            "3, 50)",
            "INSERT INTO DOLAR (CHAVE, DATA, COTACAO) VALUES (1, '2024-05-02', 4.9)" });
    }
    QString valor(const char* sql) { return Consulta_Valor_SQL(QString::fromLatin1(sql)).toString(); }
    // The inner ordering by CHAVE keeps the list in product order, so each position can be tied to
    // its product.
    QString precos() { return valor("SELECT LIST(PRECO_VENDA, ' ') FROM (SELECT * FROM PCO_PROD ORDER BY CHAVE)"); }
};

// 10 dollars, freight 10 %, margin 50 %, 5,0000 -> 82,5; the products priced in reais keep their prices.
TEST_F(CotacaoDolarTest, NovaCotacaoRecalculaPrecos)
{
    // 10 dollars at 5 give 50, freight of 10 % makes 55 and the margin of 50 % makes 82.5. D3 has
    // a dollar price too, but its price in reais prevails and it stays at 3.
    const ResultadoCotacao r = Grava_Cotacao_Dolar(QStringLiteral("03/05/2024"), QStringLiteral("5,0000"));
    // Key 1 belongs to the seeded quotation, so a new one must be greater.
    ASSERT_GT(r.chave, 1);
    EXPECT_EQ(precos(), QStringLiteral("82.50000000 2.00000000 3.00000000"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM DOLAR"), QStringLiteral("2"));
    // Same or earlier date refused; nothing written.
    for (const char* data : { "03/05/2024", "01/05/2024" }) {
        // Each refusal shows a message, hence one answer per call. The result names the field to
        // correct.
        mensagens().responder(RespOK);
        EXPECT_EQ(Grava_Cotacao_Dolar(QString::fromLatin1(data), QStringLiteral("6")).campo, QStringLiteral("DATA"));
    }
    mensagens().responder(RespOK);
    // The date is later than the last one, so only the zero quotation can cause this refusal.
    EXPECT_EQ(Grava_Cotacao_Dolar(QStringLiteral("04/05/2024"), QStringLiteral("0")).campo, QStringLiteral("COTACAO"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM DOLAR"), QStringLiteral("2"));
    // Only the latest is deleted, and the prices stay.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Exclui_Cotacao_Dolar(1));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Apenas a última cotação pode ser excluida.")));
    // Deleting the latest quotation asks for confirmation, answered here with yes.
    mensagens().responder(RespSim);
    EXPECT_TRUE(Exclui_Cotacao_Dolar(r.chave));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM DOLAR"), QStringLiteral("1"));
    EXPECT_EQ(precos(), QStringLiteral("82.50000000 2.00000000 3.00000000"));
}

// A price update that fails stores neither the prices nor the quotation.
TEST_F(CotacaoDolarTest, FalhaNoPrecoNaoGravaNada)
{
    // The huge dollar price makes the recalculation fail: 90000000000 times 5 is 450000000000.
    executarSql(
        { "INSERT INTO PRODUTOS (CODIGO, NOME, PCO_COMPRA, PCO_COMPRA_DOLAR) VALUES ('D9', 'NOVE', 0, 90000000000)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (9, 'D9', 1, 9)" });
    mensagens().responder(RespOK);
    // Key 0 tells the caller that nothing was stored.
    EXPECT_EQ(Grava_Cotacao_Dolar(QStringLiteral("03/05/2024"), QStringLiteral("5")).chave, 0);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("A Transação será cancelada")));
    // D1 could have been recalculated to 82.5, so its price of 1 shows that the whole transaction
    // was undone, not just the failing row.
    EXPECT_EQ(precos(), QStringLiteral("1.00000000 2.00000000 3.00000000 9.00000000"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM DOLAR"), QStringLiteral("1"));
}

} // namespace
} // namespace pellurix
