/*
 * Exercises the steps that fill a stock transfer: adding or altering an item, turning a barcode
 * into a product and quantity, deciding when an import period needs confirmation, and totalling
 * what the destination sold. The tests run against the database supplied by BaseEstoque and add
 * their own rows with executarSql or settings with ConfigGrava. Item checks return a failure
 * object, so ASSERT_FALSE on Grava_Item means the item was accepted. The item list is passed in by
 * the test and carries state from one call to the next within it.
 */
#include "stock/ItensTransferencia.h"

#include "shared/config/Configuracao.h"
#include "stock/tests/ApoioEstoque.h"

namespace pellurix::estoque::teste {
namespace {

class ItensTransferenciaEstoque : public BaseEstoque {
protected:
    // Origin 1, destination 2, then the key of the transfer being edited. The default 0 goes with
    // tests that have no stored transfer; the altering test passes 8 to match its TRF_BASIC row.
    ContextoItens contexto(qint64 chave = 0) const { return { 1, 2, chave, QStringLiteral("MATRIZ") }; }
};

TEST_F(ItensTransferenciaEstoque, DisponivelNaOrigemOuMarcadoPelaConfiguracao)
{
    QList<ItemTransferencia> itens;
    // Branch 1 holds 5 of P2, so 6 is one too many. A refusal must leave the list untouched, which
    // the isEmpty check below confirms.
    auto falha = Grava_Item(itens, QStringLiteral("P2"), QStringLiteral("6"), ModoItem::Inserindo, contexto());
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->titulo, QStringLiteral("SEM ESTOQUE"));
    EXPECT_EQ(falha->texto,
        QStringLiteral("Não há estoque disponível na filial MATRIZ para transferir |a quantidade 6 do produto PORCA.||"
                       "Disponível: 5  Solicitado: 6"));
    EXPECT_TRUE(itens.isEmpty());

    // With this setting the same request goes through, but the item is flagged instead of refused.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("GERAL-PERMITIR_VENDER_SEM_TER_NO_ESTOQUE"), QStringLiteral("S"), {}));
    ASSERT_FALSE(Grava_Item(itens, QStringLiteral("P2"), QStringLiteral("6"), ModoItem::Inserindo, contexto()));
    ASSERT_EQ(itens.size(), 1);
    // Tag 1 marks an item that exceeds the available stock. The balances are those after the
    // transfer: 5 - 6 = -1 at the origin, and 9 at the destination, which held 3.
    EXPECT_EQ(itens[0].tag, 1);
    EXPECT_EQ(itens[0].estoqAtuOrigem, D("-1"));
    EXPECT_EQ(itens[0].estoqAtuDestino, D("9"));

    // The same product again is a duplicate while inserting, not while altering its own row.
    falha = Grava_Item(itens, QStringLiteral("P2"), QStringLiteral("1"), ModoItem::Inserindo, contexto());
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->texto, QStringLiteral("Tentativa de lançar duas vezes o mesmo produto: P2"));
    // Altering replaces the row in place, so the size stays 1. The new quantity 2 fits within the
    // 5 available, and the tag must fall back to 0 rather than keep its earlier mark.
    ASSERT_FALSE(Grava_Item(itens, QStringLiteral("P2"), QStringLiteral("2"), ModoItem::Alterando, contexto()));
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].qtde, D("2"));
    EXPECT_EQ(itens[0].tag, 0);

    struct Caso {
        const char *codigo, *qtde, *texto;
    };
    for (const Caso& c : { Caso { "", "1", "Insira um código de produto." },
             Caso { "XX", "1", "Produto de código [XX] não cadastrado." }, Caso { "P1", "0", "Qtde [0] é inválida." },
             Caso { "P1", "", "Qtde [] é inválida." }, Caso { "P1", "abc", "Qtde [abc] é inválida." } }) {
        // P1 is not in the list yet, so inserting it cannot trip the duplicate check and the
        // quantity check is what answers. The message repeats the typed text unchanged, even when
        // empty. The expected text is read as UTF-8 because of its accents.
        falha = Grava_Item(
            itens, QString::fromLatin1(c.codigo), QString::fromLatin1(c.qtde), ModoItem::Inserindo, contexto());
        ASSERT_TRUE(falha) << c.texto;
        EXPECT_EQ(falha->texto, QString::fromUtf8(c.texto));
    }
    // None of the rejected entries was added; only the P2 row remains.
    EXPECT_EQ(itens.size(), 1);
}

// A stored transfer took 10 of the origin's 15: while altering, its 10 count as available again.
TEST_F(ItensTransferenciaEstoque, AlterandoContaOQueATransferenciaJaLevou)
{
    executarSql({ "update PRODUTOS set ESTOQUE_ATUAL_FILIAL1 = 5 where CODIGO = 'P1'",
        "insert into TRF_BASIC (CHAVE_TRANSF, ORIGEM, DESTINO, STATUS) values (8, 1, 2, 'A')",
        "insert into TRF_ITENS (CHAVE_TRANSF, ORDEM, CODIGO_PRODUTO, QTDE) values (8, 1, 'P1', 10)" });
    QList<ItemTransferencia> itens { itemDe<ItemTransferencia>("P1", "10") };
    // 12 is more than the 5 left in stock, but 5 + 10 already taken gives 15 available, and 15 -
    // 12 leaves 3. The key 8 ties the call to the stored transfer.
    ASSERT_FALSE(Grava_Item(itens, QStringLiteral("P1"), QStringLiteral("12"), ModoItem::Alterando, contexto(8)));
    EXPECT_EQ(itens[0].estoqAntOrigem, D("15"));
    EXPECT_EQ(itens[0].estoqAtuOrigem, D("3"));
}

TEST_F(ItensTransferenciaEstoque, EtiquetaDeBalancaEPeriodoDeImportacao)
{
    // The value part 01050 (10,50) of a product whose price 1 is 3,50: 3,000.
    for (const auto& [chave, conteudo] :
        { std::pair { "Produtos-Pos_CaracCodBarra", "2" }, std::pair { "Produtos-QTDE_CaracCodBarra", "3" },
            std::pair { "Produtos-Pos_CaracValBarra", "8" }, std::pair { "Produtos-QTDE_CaracValBarra", "5" } })
        ASSERT_TRUE(ConfigGrava(QString::fromLatin1(chave), QString::fromLatin1(conteudo), {}));
    FalhaTransferencia falha;
    // Positions count from 1: characters 2 to 4 are 001, which leads to PB, and characters 8 to 12
    // are 01050. The typed quantity 1 is ignored, since 10,50 / 3,50 gives the weight. Comparing
    // text also checks the three decimals.
    const auto lido = Produto_Do_Codigo_Barras(
        QStringLiteral("2001000010505"), QStringLiteral("1"), falha, QStringLiteral("ERRO CONSULTAR PRODUTO"));
    ASSERT_TRUE(lido) << falha.texto.toStdString();
    EXPECT_EQ(lido->codigo, QStringLiteral("PB"));
    EXPECT_EQ(lido->qtde.toString(), QStringLiteral("3.000"));
    // A plain barcode takes the typed quantity as a whole number; an unknown one is told.
    const auto simples = Produto_Do_Codigo_Barras(QStringLiteral("7891000100103"), QStringLiteral("2,7"), falha, {});
    // 2,7 becomes 2: the fraction is cut off, not rounded up to 3.
    ASSERT_TRUE(simples);
    EXPECT_EQ(simples->codigo, QStringLiteral("P1"));
    EXPECT_EQ(simples->qtde, D("2"));
    EXPECT_FALSE(
        Produto_Do_Codigo_Barras(QStringLiteral("7890000000000"), QStringLiteral("1"), falha, QStringLiteral("T")));
    EXPECT_EQ(
        falha.texto, QStringLiteral("[7890000000000]|O Produto não foi encontrado na consulta por código de barras."));

    // The two cases sit on either side of the limit: 31 days between the dates ask for
    // confirmation, 30 do not.
    EXPECT_TRUE(Periodo_Pede_Confirmacao(QDate(2026, 1, 1), QDate(2026, 2, 1)));
    EXPECT_FALSE(Periodo_Pede_Confirmacao(QDate(2026, 1, 1), QDate(2026, 1, 31)));

    // The destination's sales: orders of branch 2, cancelled ones left out, only settled ones when asked.
    executarSql({ "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, CANCELADO, STATUS) values "
                  "(601, 'PED', 2, '2026-03-01', 'N', 'Q')",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, CANCELADO, STATUS) values "
        "(602, 'PED', 2, '2026-03-02', null, 'A')",
        "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, CANCELADO, STATUS) values "
        "(603, 'PED', 2, '2026-03-02', 'S', 'Q')",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) values (601, 1, 'P1', 2)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) values (602, 1, 'P1', 3)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) values (603, 1, 'P2', 9)" });
    // Orders 601 and 602 add up to 2 + 3 = 5 in a single row for P1. A null CANCELADO counts as
    // not cancelled, while 603 is dropped, so P2 does not appear.
    const auto todos = Itens_Vendidos_Periodo(2, QDate(2026, 3, 1), QDate(2026, 3, 10), false);
    ASSERT_EQ(todos.size(), 1);
    EXPECT_EQ(todos[0].qtde, D("5"));
    // Asking for settled orders keeps status Q only, which leaves the 2 units of order 601.
    const auto quitados = Itens_Vendidos_Periodo(2, QDate(2026, 3, 1), QDate(2026, 3, 10), true);
    ASSERT_EQ(quitados.size(), 1);
    EXPECT_EQ(quitados[0].qtde, D("2"));
    EXPECT_TRUE(Itens_Vendidos_Periodo(2, QDate(2026, 4, 1), QDate(2026, 4, 10), false).isEmpty());
}

} // namespace
} // namespace pellurix::estoque::teste
