/*
 * Runs the product commands against a test database: saving, loading, cloning, deleting,
 * generating the next code and zeroing stock. Each test prepares rows with plain SQL, calls the
 * command, then checks the tables, the returned value or the recorded messages. The delete
 * commands return an optional refusal, so EXPECT_FALSE on them means the delete went through and
 * ASSERT_TRUE means it was refused. Codes such as 000000002.75 and 000000001.98 are used without
 * being inserted here, so the tests depend on the products the fixture supplies.
 */
#include "registry/products/ComandosProduto.h"

#include "ProdutoTeste.h"
#include "registry/products/GravacaoProduto.h"
#include "registry/products/ValidacaoProduto.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

class ComandosProduto : public BancoTeste {
protected:
    // Table and column are placed in the text because SQL cannot bind identifiers; the code is
    // bound to the ?. The count comes back as text, so callers compare it with "0" or "1". The
    // defaults suit tables that call the product CODIGO_PRODUTO; for PRODUTOS the caller must pass
    // "CODIGO".
    QString contar(const char* tabela, const char* coluna = "CODIGO_PRODUTO", const char* codigo = "000000002.75")
    {
        return Consulta_Valor_SQL(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(QLatin1String(tabela), QLatin1String(coluna)),
            { QString::fromLatin1(codigo) })
            .toString();
    }
};

TEST_F(ComandosProduto, CarregaOQueAGravacaoEscreveu)
{
    executarSql({ "UPDATE OR INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) VALUES "
                  "('DF', 'DF', "
                  "17) MATCHING (UF_ORIGEM, UF_DESTINO)" });
    RegistroProduto produto = produtoNovoValido();
    produto.subProdutos = { { QStringLiteral("1"), Decimal(2) } };
    const auto validacao = Valida_Produto(produto, kModoInsercao);
    // The later steps need a stored product, so a refused validation or save ends the test here
    // instead of failing on an empty load.
    ASSERT_TRUE(validacao.aceito());
    ASSERT_TRUE(Grava_Produto(produto, kModoInsercao, {}).gravado);

    const auto lido = Carrega_Produto(produto.codigo);
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->nome, produto.nome);
    // Loaded fields come back in display form: the unit code is padded to six characters before "
    // - " and its name, and the rate is text with a decimal comma.
    EXPECT_EQ(lido->unidade, QStringLiteral("UN     - UNIDADE"));
    EXPECT_EQ(lido->cfopFora, QStringLiteral("6,102"));
    EXPECT_EQ(lido->aliquotaIcmsInterna, QStringLiteral("18,00"));
    EXPECT_EQ(lido->tipo, QStringLiteral("PRODUTO"));
    ASSERT_EQ(lido->precos.size(), 1u);
    EXPECT_EQ(lido->precos[0].preco, Decimal::fromString(u"29.90"));
    ASSERT_EQ(lido->subProdutos.size(), 1u);
    EXPECT_FALSE(Carrega_Produto(QStringLiteral("NAO EXISTE")));
    // An unknown letter and a lower-case one both load as empty text, with no fallback to PRODUTO.
    for (const auto& [guardado, mostrado] : { std::pair { "S", "SERVICO" }, { "X", "" }, { "p", "" } }) {
        // The array made by toUtf8() is a temporary that lives until this statement ends, so the
        // pointer is valid during executarSql but could not be kept for later use.
        executarSql({ QStringLiteral("UPDATE PRODUTOS SET TIPO = '%1' WHERE CODIGO = '%2'")
                          .arg(QLatin1String(guardado), produto.codigo)
                          .toUtf8()
                          .constData() });
        EXPECT_EQ(Carrega_Produto(produto.codigo)->tipo, QLatin1String(mostrado)) << guardado;
    }

    // A clone saved as a new product takes a new code and leaves the original as it was.
    RegistroProduto clone = Clona_Produto(*lido);
    // lido was read before the loop above altered TIPO, so the clone starts from the record as
    // first saved.
    EXPECT_TRUE(clone.codigo.isEmpty());
    EXPECT_TRUE(clone.custo.isZero());
    clone.nome = QStringLiteral("GRAMPEADOR DE MESA 2");
    ASSERT_TRUE(Valida_Produto(clone, kModoInsercao).aceito());
    ASSERT_TRUE(Grava_Produto(clone, kModoInsercao, {}).gravado);
    EXPECT_NE(clone.codigo, produto.codigo);
}

TEST_F(ComandosProduto, ExcluirRecusaMovimentoEPadrao)
{
    // A stock adjustment does not block the delete: the check returns no refusal, and afterwards
    // both the product row and its adjustment are gone.
    executarSql({ "INSERT INTO AJUST_EST (ORDEM, NUMERO_AJUSTE, CODIGO_PRODUTO) VALUES (1, 1, '000000003.52')" });
    EXPECT_FALSE(Verifica_Exclusao_Produto(QStringLiteral("000000003.52")));
    EXPECT_FALSE(Exclui_Produto(QStringLiteral("000000003.52"), QStringLiteral("CADERNO")));
    EXPECT_EQ(contar("PRODUTOS", "CODIGO", "000000003.52"), QStringLiteral("0"));
    EXPECT_EQ(contar("AJUST_EST", "CODIGO_PRODUTO", "000000003.52"), QStringLiteral("0"));

    // The default product is refused by the check itself, before any delete is tried. Its message
    // shows the code as 1.98, without the leading zeros of the stored 000000001.98.
    const auto padrao = Verifica_Exclusao_Produto(kProdutoPadrao);
    ASSERT_TRUE(padrao);
    EXPECT_EQ(padrao->mensagem,
        QStringLiteral(
            "O Produto de codigo \"1.98\" é default (padrão) do sistema e não pode ser excluido / alterado"));
    EXPECT_EQ(padrao->titulo, QStringLiteral("ATENÇÃO"));
    // The linked stock is checked only after the right and the question.
    EXPECT_FALSE(Verifica_Exclusao_Produto(QStringLiteral("000000002.75")));
}

TEST_F(ComandosProduto, ExcluirDefinitivoLevaOsLancamentosMasNuncaOPadrao)
{
    executarSql({ "INSERT INTO AJUST_EST (ORDEM, NUMERO_AJUSTE, CODIGO_PRODUTO) VALUES (1, 1, '000000002.75')" });
    // Even the definitive delete returns a refusal for the default product, and its row must still
    // be counted once.
    const auto padrao = Exclui_Produto_Definitivo(kProdutoPadrao, QStringLiteral("SERVIÇO"));
    ASSERT_TRUE(padrao);
    EXPECT_EQ(contar("PRODUTOS", "CODIGO", "000000001.98"), QStringLiteral("1"));

    EXPECT_FALSE(Exclui_Produto_Definitivo(QStringLiteral("000000002.75"), QStringLiteral("CANETA")));
    // Called with the default column and code, so these counts concern 000000002.75, whose
    // adjustment was inserted at the start of the test.
    for (const char* tabela : { "AJUST_EST", "PCO_PROD", "PRODUTOS_TRIB" })
        EXPECT_EQ(contar(tabela), QStringLiteral("0")) << tabela;
    EXPECT_EQ(contar("PRODUTOS", "CODIGO"), QStringLiteral("0"));
    EXPECT_TRUE(Pergunta_Exclusao_Definitiva(QStringLiteral("X"), QStringLiteral("Y"), false)
                    .contains(QStringLiteral("Senha Técnica")));
}

TEST_F(ComandosProduto, CodigoSequencialIgnoraCodigosComPontoELongos)
{
    // The products already present have codes with a point, which do not count, so the sequence
    // starts at 1.
    EXPECT_EQ(Gera_Proximo_Codigo_Sequencial(), QStringLiteral("1"));
    // Only 41 feeds the sequence: the 13-digit code is too long and X9 is not a number, so the
    // next code is 41 + 1 = 42.
    executarSql({ "INSERT INTO PRODUTOS (CODIGO, NOME, COD_TAMANHO) VALUES ('41', 'A', 1)",
        "INSERT INTO PRODUTOS (CODIGO, NOME, COD_TAMANHO) VALUES ('7891234567895', 'B', 1)",
        "INSERT INTO PRODUTOS (CODIGO, NOME, COD_TAMANHO) VALUES ('X9', 'C', 1)" });
    EXPECT_EQ(Gera_Proximo_Codigo_Sequencial(), QStringLiteral("42"));
}

// A generated code that is another product's barcode or maker's code is offered to be skipped: "Não"
// keeps it, "Sim" tries N+2 on (N+1 is never tried). Codes match as LIKE patterns.
TEST_F(ComandosProduto, CodigoSequencialRepetidoPergunta)
{
    // 41 makes 42 the next candidate. 42 is already B1's barcode and 44 is F1's maker's code,
    // which sets up both the question and the second skip.
    executarSql({ "INSERT INTO PRODUTOS (CODIGO, NOME, COD_TAMANHO) VALUES ('41', 'A', 1)",
        "INSERT INTO PRODUTOS (CODIGO, NOME, CODIGO_BARRA, COD_TAMANHO) VALUES ('B1', 'BARRA', '42', 1)",
        "INSERT INTO PRODUTOS (CODIGO, NOME, CODIGO_FABRICANTE, COD_TAMANHO) VALUES ('F1', 'FABRICA', '44', 1)" });
    EXPECT_EQ(Verifica_Codigo_Repetido(QStringLiteral("42"), kModoInsercao, true, {}),
        QStringLiteral("CÓDIGO BARRAS REPETIDO: B1 - BARRA\r\n"));
    // The underscore stands for any one character, so 4_ finds 41 as a code, 42 as a barcode and
    // 44 as a maker's code, reported in that order with one CR LF line each.
    EXPECT_EQ(Verifica_Codigo_Repetido(QStringLiteral("4_"), kModoInsercao, false, {}),
        QStringLiteral("CÓDIGO REPETIDO: 41 - A\r\nCÓDIGO BARRAS REPETIDO: B1 - BARRA\r\n"
                       "CÓDIGO FÁBRICA REPETIDO: F1 - FABRICA\r\n"));
    // When B1 itself is being edited, its own barcode 42 is no repetition.
    EXPECT_TRUE(Verifica_Codigo_Repetido(QStringLiteral("42"), kModoEdicao, true, QStringLiteral("B1")).isEmpty());

    // The answer is set before the call because the question is asked while the code is being
    // generated.
    mensagens().responder(RespNao);
    EXPECT_EQ(Gera_Proximo_Codigo_Sequencial(kModoInsercao, {}), QStringLiteral("42"));
    // Exactly one question must have been recorded; this also guards last(), which needs a list
    // that is not empty.
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("Código Repetido"));
    EXPECT_TRUE(mensagens().registros().last().texto.contains(QStringLiteral("CÓDIGO BARRAS REPETIDO: B1 - BARRA")));

    mensagens().responder(RespSim);
    // From 42 the next try is 42 + 2 = 44, taken by F1, so the search goes on to 45.
    EXPECT_EQ(Gera_Proximo_Codigo_Sequencial(kModoInsercao, {}), QStringLiteral("45")) << "44 is a maker's code";
}

// Only the logged branch's column goes to 0.
TEST_F(ComandosProduto, ZerarEstoqueDaFilialLogada)
{
    // With no WHERE clause each product gets the same two values, so counting the rows that differ
    // from the expected value must give 0 for both columns.
    executarSql({ "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 5, ESTOQUE_ATUAL_FILIAL2 = 7" });
    EXPECT_FALSE(Zerar_estoque_produtos());
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE ESTOQUE_ATUAL_FILIAL1 <> 0")),
        QStringLiteral("0"));
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE ESTOQUE_ATUAL_FILIAL2 <> 7")),
        QStringLiteral("0"));
}

} // namespace
} // namespace pellurix
