/*
 * Runs the NF item utilities against a seeded test database: undoing an NF's stock movement,
 * summing product weights and preparing note texts. The fixture's rows give each stock figure a
 * known start, and a helper wraps every committed undo in its own unit of work. The steps of the
 * stock test build on one another, so an expected balance includes what the calls before it left
 * behind.
 */
#include "nfe/entry/UtilitariosItens.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/Estoque.h"

namespace pellurix::nfe {
namespace {

class UtilitariosItens : public BaseEntradaNF {
protected:
    void SetUp() override
    {
        BaseEntradaNF::SetUp();
        // Three documents share product P1 at branch 2: 9001 is a plain NF of 2.5 units, 9002 an
        // order, and 9003 an NF of 4 units that points back to that order. Each P1 uses 2 of
        // component S1.
        executarSql({
            "UPDATE OR INSERT INTO FILIAIS (CODIGO, NOME) VALUES (2, 'FILIAL 2') MATCHING (CODIGO)",
            "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL2 = 10, PESO = 1.2 WHERE CODIGO = 'P1'",
            "INSERT INTO SUB_PRODUTO (CODIGO, ESTOQUE_ATUAL_FILIAL2) VALUES ('S1', 5)",
            "INSERT INTO SUB_PRODUTO_ITENS (CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE_UTILIZADA) VALUES ('P1', 'S1', 2)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, FILIAL) VALUES (9001, 2)",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (9001, 1, 'P1', 2.5)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, FILIAL, TIPO_DOC, NR_PED_ORC_OS) VALUES (9002, 2, 'PED', '77')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, FILIAL) VALUES (9003, 2)",
            "INSERT INTO VEN_NF (CHAVE_TABELA, PEDIDO_RECUPERADO) VALUES (9003, 9002)",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (9003, 1, 'P1', 4)",
        });
    }
    void estornar(const char* operacao, const char* chave)
    {
        UnidadeDeTrabalho unidade;
        ExtornarItensNF(QString::fromLatin1(operacao), QString::fromLatin1(chave), unidade);
        // Without the commit the undo is given up when the unit goes out of scope, as the last
        // block of the stock test shows.
        unidade.commit();
    }
    Decimal estoque() const { return Estoque_Produto_Filial(QStringLiteral("P1"), 2); }
    Decimal estoqueSub() const { return Estoque_SubProduto_Filial(QStringLiteral("S1"), 1); }
};

// NFs saved before the ledger began: undone by the stock rule and the setting as they stand.
TEST_F(UtilitariosItens, EstornoDoEstoqueNaFilialDaNF)
{
    documentosAnterioresAoRazao();
    ConfigGrava(QStringLiteral("Nota_Fiscal-Baixar_Estoque"), QStringLiteral("N"), QStringLiteral("N"));
    estornar("S", "9001");
    // With the setting at N nothing moves, so the balance stays at the seeded 10.
    EXPECT_EQ(estoque(), d("10"));

    ConfigGrava(QStringLiteral("Nota_Fiscal-Baixar_Estoque"), QStringLiteral("S"), QStringLiteral("N"));
    estornar("S", "9001");
    // 10 + 2.5 from NF 9001. The component follows in the next check: 5 + 2.5 × 2 = 10.
    EXPECT_EQ(estoque(), d("12.5"));
    EXPECT_EQ(estoqueSub(), d("10")); // an exit undone: 2 of S1 in each P1 come back
    estornar("E", "9001");
    EXPECT_EQ(estoque(), d("10"));
    EXPECT_EQ(estoqueSub(), d("10")); // an entry undone takes the goods out as goods: the components stay
    // X is neither an exit nor an entry, so the balance must not change.
    estornar("X", "9001");
    EXPECT_EQ(estoque(), d("10"));
    estornar("S", "9003"); // made from an order: the order moves its stock
    EXPECT_EQ(estoque(), d("10"));

    // Inside the caller's unit of work: given up, nothing stays.
    {
        UnidadeDeTrabalho unidade;
        ExtornarItensNF(QStringLiteral("R"), QStringLiteral("9001"), unidade);
    }
    EXPECT_EQ(estoque(), d("10"));
}

TEST_F(UtilitariosItens, PesoComplementoEObservacoes)
{
    NotaEntrada nota;
    nota.itens << item("P1", "5,102", "3", "5") << item("P1", "5,102", "1", "5");
    // The automatic weight is still off here, so the result is zero although P1 has a weight.
    EXPECT_EQ(AtualizaPesoProdutosNF(nota), d("0"));
    ConfigGrava(QStringLiteral("Nota_Fiscal-PesoAutomatico"), QStringLiteral("S"), QStringLiteral("N"));
    // Both lines of P1 add up: (3 + 1) × 1.2 = 4.8, written to gross and net weight alike.
    EXPECT_EQ(AtualizaPesoProdutosNF(nota), d("4.8"));
    EXPECT_EQ(nota.totais.pesoBruto, d("4.8"));
    EXPECT_EQ(nota.totais.pesoLiquido, d("4.8"));

    EXPECT_EQ(Limite_Complemento(QString(50, QLatin1Char('A'))), 9);
    // 50 characters leave 9, and a text already too long gives 0 rather than a negative number.
    EXPECT_EQ(Limite_Complemento(QString(70, QLatin1Char('A'))), 0);
    EXPECT_EQ(Sem_Ponto_E_Virgula(QStringLiteral("A;B;")), QStringLiteral("AB"));

    ConfigGrava(QStringLiteral("Nota_Fiscal_Eletronica_Aliquota_do_Mes_EPP_Simples"), QStringLiteral("2,5"),
        QStringLiteral("N"));
    // The items are worth 3 × 5 + 1 × 5 = 20, and 2.5% of that is 0.50. Both tags are filled with
    // a decimal comma and two places.
    EXPECT_EQ(ConverteObsPara_Aproveitamento_DeCredito(
                  nota, QStringLiteral("CREDITO DE R$ <Valor_Aproveitamento> (<aliquota_do_mes>%)")),
        QStringLiteral("CREDITO DE R$ 0,50 (2,50%)"));
}

} // namespace
} // namespace pellurix::nfe
