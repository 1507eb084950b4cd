/*
 * Checks the helpers around a product's composition: branch stock captions and lists, the
 * linked-stock product, unused sub-products, prices with their margins, and sizes. Apart from the
 * caption test, which needs no database, each test sets its rows by SQL around one fixture
 * product, calls the helper and compares the result, in places with the tables as well. Several
 * helpers return an optional message where empty means success or nothing to report. Steps within
 * a test build on each other, as when a sub-product is first offered, then deleted, then no longer
 * offered.
 */
#include "registry/products/ComposicaoProduto.h"

#include "registry/products/EstoquesFiliais.h"
#include "registry/products/PrecosProduto.h"
#include "registry/products/TamanhosProduto.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

class ComposicaoProduto : public BancoTeste {
protected:
    // Returns the first value of the query as text, so counts and codes are compared as strings.
    QString valor(const char* sql) { return Consulta_Valor_SQL(QString::fromUtf8(sql)).toString(); }
};

// Registered by the fixture; the tests below update it or hang prices and compositions on it
// without inserting it.
const QString kCaneta = QStringLiteral("000000002.75");

// The stock drops trailing zeros and a leading zero, so 12.50 shows as 12,5 and 0.25 as ,25, and
// the branch number takes two digits. As the level rises the prefix shrinks from FILIAL to F. and
// then F, while the name loses more characters: at level 4, 15 - 9 leaves the six of DEPOSI.
TEST(EstoquesFiliaisTexto, LegendaEncolheComONivel)
{
    struct Caso {
        const char* nome;
        int filial;
        const char* estoque;
        int nivel;
        const char* esperado;
    } const casos[] = {
        { "LOJA", 1, "12.50", 0, "FILIAL LOJA(01): 12,5" }, { "LOJA", 3, "0.25", 0, "FILIAL LOJA(03): ,25" },
        { "LOJA", 7, "10", 0, "FILIAL LOJA(07): 10" },
        { "DEPOSITO CENTRAL", 12, "3", 2, "F. DEPOSITO CENT(12): 3" }, // 15 - 2 characters
        { "DEPOSITO CENTRAL", 12, "3", 4, "F. DEPOSI(12): 3" }, // 4 x 2.25 = 9
        { "DEPOSITO CENTRAL", 12, "3", 5, "F. DEPO(12): 3" }, // 5 x 2.25 = 11.25 -> 11
        { "DEPOSITO CENTRAL", 12, "3", 7, "F. D(12): 3" }, // 2 x 7 = 14
        { "DEPOSITO CENTRAL", 12, "3", 8, "F(12): 3" }, // 16: no name, short prefix
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Texto_Estoque_Filial(
                      QString::fromUtf8(c.nome), c.filial, Decimal::fromString(QString::fromUtf8(c.estoque)), c.nivel),
            QString::fromUtf8(c.esperado))
            << c.nome << " " << c.nivel;
}

// Branches 1, 3 and 7 come back in ascending number. Branch 2, set to -1, is not in the list.
TEST_F(ComposicaoProduto, EstoqueDasFiliaisComSaldoEmOrdem)
{
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (3, 'FILIAL 3', 'CENTRO', 'S')",
        "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (7, 'FILIAL 7', 'PRAIA', 'S')",
        "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 5, ESTOQUE_ATUAL_FILIAL2 = -1, ESTOQUE_ATUAL_FILIAL3 = 2.5, "
        "ESTOQUE_ATUAL_FILIAL7 = 1 WHERE CODIGO = '000000002.75'" });
    const QList<EstoqueFilial> estoques = Estoques_Filiais(kCaneta);
    // Stops the test before the indexed reads below if the list has another length.
    ASSERT_EQ(estoques.size(), 3);
    EXPECT_EQ(estoques[0].filial, 1);
    EXPECT_EQ(estoques[1].apelido, QStringLiteral("CENTRO"));
    EXPECT_EQ(estoques[1].estoque, Decimal::fromString(u"2.5"));
    EXPECT_EQ(estoques[2].filial, 7);
}

// The linked-stock product: none, a registered one (a delete is refused), a code that is no product.
TEST_F(ComposicaoProduto, VinculoDeEstoque)
{
    // A code made only of spaces counts as no link, so there is no message.
    EXPECT_FALSE(Verifica_Vinculo_Estoque(QStringLiteral("  ")).mensagem);
    // A message alone does not tell the two cases apart: a registered product and an unknown code
    // both give one, and only vinculado shows whether the link really exists.
    const VinculoEstoque existente = Verifica_Vinculo_Estoque(kCaneta);
    EXPECT_TRUE(existente.vinculado);
    ASSERT_TRUE(existente.mensagem);
    EXPECT_TRUE(existente.mensagem->mensagem.startsWith(
        QStringLiteral("Não será possível excluir este produto por conter vinculo com produto |000000002.75 - ")));
    const VinculoEstoque ausente = Verifica_Vinculo_Estoque(QStringLiteral("XYZ"));
    EXPECT_FALSE(ausente.vinculado);
    EXPECT_EQ(ausente.mensagem->mensagem, QStringLiteral("Produto código \"XYZ\" não encontrado."));
    EXPECT_EQ(ausente.mensagem->titulo, QStringLiteral("ERRO PROD. ESTOQUE VINCULADO"));
}

// After a delete only the sub-products that no composition and no purchase names are offered, and the
// one deleted goes with its audit line.
TEST_F(ComposicaoProduto, SubProdutosSemUsoDepoisDeExcluir)
{
    // A is held by a composition and B by a purchase item, so each has one reason to stay; C has
    // neither. The purchase header is inserted ahead of the item that carries its key.
    executarSql({ "INSERT INTO SUB_PRODUTO (CODIGO, NOME) VALUES ('A', 'USADO EM OUTRO')",
        "INSERT INTO SUB_PRODUTO (CODIGO, NOME) VALUES ('B', 'COMPRADO')",
        "INSERT INTO SUB_PRODUTO (CODIGO, NOME) VALUES ('C', 'SOBROU')",
        "INSERT INTO SUB_PRODUTO_ITENS (CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE_UTILIZADA) VALUES "
        "('000000002.75', 'A', 1)",
        "INSERT INTO COM_BASIC (CHAVE_COMPRA) VALUES (1)",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_SUB_PRODUTO) VALUES (1, 1, 'B')" });
    // Stands for the composition the deleted product had. The last line has a blank code and must
    // be passed over, not offered as a sub-product.
    const std::vector<LinhaSubProduto> antiga { { QStringLiteral("A"), Decimal(1) },
        { QStringLiteral("B"), Decimal(1) }, { QStringLiteral("C"), Decimal(2) }, { QStringLiteral(" "), Decimal(1) } };
    EXPECT_EQ(Conta_SubProduto_Composicao(QStringLiteral("A")), 1);
    const QList<SubProdutoSemUso> semUso = SubProdutos_Sem_Uso(antiga);
    ASSERT_EQ(semUso.size(), 1);
    // Reading first() is sound because the size was asserted just above; the question joins code
    // and name after the bar.
    EXPECT_EQ(Pergunta_Exclui_SubProduto(semUso.first()), QStringLiteral("Deseja excluir o sub-produto |C SOBROU?"));
    EXPECT_FALSE(Exclui_SubProduto_Sem_Uso(semUso.first()));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM SUB_PRODUTO WHERE CODIGO = 'C'"), QStringLiteral("0"));
    EXPECT_EQ(
        valor("SELECT COUNT(*) FROM AUDITOR WHERE HISTORICO LIKE '%EXCLUIU SUB PRODUTO%SOBROU%'"), QStringLiteral("1"));
    // The same old list now gives nothing: C has left SUB_PRODUTO, while A and B are still in use.
    EXPECT_TRUE(SubProdutos_Sem_Uso(antiga).isEmpty());
}

// Prices of this branch's scope or of every branch; the margin follows from the cost.
TEST_F(ComposicaoProduto, PrecosDestaFilialOuDeTodas)
{
    // Turns on prices by branch before anything is loaded; the scope of the lists below is tested
    // under this setting.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("GERAL-PRECO_POR_FILIAL"), QStringLiteral("S"), QStringLiteral("N")));
    // The fixture's own prices are removed first so the sizes below count just these three rows:
    // 10 for branch 1, 12 for branch 2 and 7 with a NULL branch.
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (2, 'FILIAL 2', 'CENTRO', 'S')",
        "DELETE FROM PCO_PROD WHERE CODIGO_PRODUTO = '000000002.75'",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA, FILIAL) VALUES (50, '000000002.75', "
        "1, 10, 1)",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA, FILIAL) VALUES (51, '000000002.75', "
        "1, 12, 2)",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA, FILIAL) VALUES (52, '000000002.75', "
        "1, 7, NULL)" });
    // With false only the logged branch's row comes back, and the NULL-branch row is left out too.
    // The margin is taken over the cost: (10 - 8) / 8 = 25%.
    const auto desta = Carrega_Precos_Produto(kCaneta, Decimal(8), false);
    ASSERT_EQ(desta.size(), 1u);
    EXPECT_EQ(desta[0].margem, Decimal(25));
    EXPECT_EQ(desta[0].chave, QStringLiteral("50"));
    EXPECT_EQ(desta[0].filial, 1);
    const auto todas = Carrega_Precos_Produto(kCaneta, Decimal(8), true);
    ASSERT_EQ(todas.size(), 3u);
    QStringList filiais;
    for (const LinhaPrecoProduto& l : todas)
        filiais << l.filialDescricao;
    // A branch row is described by its three-digit number and nickname, and the row with a NULL
    // branch by kPrecoGeral.
    EXPECT_TRUE(filiais.contains(QStringLiteral("002 - CENTRO")));
    EXPECT_TRUE(filiais.contains(kPrecoGeral));
    EXPECT_EQ(Nova_Linha_Preco().filial, 1);

    // A price of 12 on a cost of 8 gives (12 - 8) / 8 = 50%. There is no margin when the cost is
    // 0, which could not be divided by, nor when the price equals the cost or is below it.
    struct Caso {
        int custo, preco;
        std::optional<int> margem;
    } const casos[]
        = { { 8, 10, 25 }, { 8, 12, 50 }, { 0, 10, std::nullopt }, { 8, 8, std::nullopt }, { 8, 5, std::nullopt } };
    for (const Caso& c : casos) {
        const auto margem = Margem_Pelo_Preco(Decimal(c.custo), Decimal(c.preco));
        EXPECT_EQ(margem.has_value(), c.margem.has_value()) << c.custo << " " << c.preco;
        // EXPECT_EQ does not stop the loop, so both optionals are tested before they are
        // dereferenced.
        if (margem && c.margem) {
            EXPECT_EQ(*margem, Decimal(*c.margem));
        }
    }
    EXPECT_EQ(Nome_Grupo_Preco(QStringLiteral("1")).isEmpty(), false);
    // A group code that is not a number yields an empty name instead of an error.
    EXPECT_EQ(Nome_Grupo_Preco(QStringLiteral("X1")), QString());
}

// A size used only by the product on the screen moves it to size 1 and goes; one used by another stays.
TEST_F(ComposicaoProduto, TamanhosIncluidosEExcluidos)
{
    // An empty return means the size was added.
    ASSERT_FALSE(Inclui_Tamanho(QStringLiteral("GG")));
    ASSERT_FALSE(Inclui_Tamanho(QStringLiteral("XG")));
    EXPECT_TRUE(Tamanho_Cadastrado(QStringLiteral("GG")));
    // The list items are padded to five characters, and Exclui_Tamanho below is given its size in
    // that same padded form.
    EXPECT_TRUE(Itens_Tamanhos().contains(QStringLiteral("GG   ")));
    // Gives GG to the product on the screen alone and XG to the rest, so the two deletes below
    // meet opposite conditions.
    executarSql({ "UPDATE PRODUTOS SET COD_TAMANHO = (SELECT CODIGO FROM TAMANHOS WHERE TAMANHO = 'GG') WHERE CODIGO "
                  "= '000000002.75'",
        "UPDATE PRODUTOS SET COD_TAMANHO = (SELECT CODIGO FROM TAMANHOS WHERE TAMANHO = 'XG') WHERE CODIGO "
        "<> '000000002.75'" });
    // Refused because products other than kCaneta use XG; the size must remain registered.
    const ExclusaoTamanho usado = Exclui_Tamanho(QStringLiteral("XG   "), kCaneta);
    EXPECT_TRUE(usado.recusado);
    EXPECT_TRUE(Tamanho_Cadastrado(QStringLiteral("XG")));
    // kCaneta is the sole user of GG, so the delete goes ahead, and the product must be left on
    // size 1 rather than pointing at a size that is gone.
    const ExclusaoTamanho daTela = Exclui_Tamanho(QStringLiteral("GG   "), kCaneta);
    EXPECT_TRUE(daTela.excluido);
    EXPECT_FALSE(Tamanho_Cadastrado(QStringLiteral("GG")));
    EXPECT_EQ(valor("SELECT COD_TAMANHO FROM PRODUTOS WHERE CODIGO = '000000002.75'"), QStringLiteral("1"));
}

} // namespace
} // namespace pellurix
