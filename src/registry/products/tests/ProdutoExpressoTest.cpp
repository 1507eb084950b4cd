/*
 * Checks the quick registration of a product: validation, the writing of its product, price and
 * tax rows, and the question about default taxes. Each test starts from the service built by
 * servico(), changes what it needs, and reads the rows back as one joined text.
 * Valida_Produto_Expresso gives no value when the product is accepted, and Grava_Produto_Expresso
 * gives an empty text on success and the error message otherwise. The clock is fixed because the
 * registration date is part of what is compared.
 */
#include "registry/products/ProdutoExpresso.h"

#include "platform/Relogio.h"
#include "shared/data/SqlGenerico.h"
#include "shared/sistema/AvisoAguarde.h"
#include "testsupport/AmbienteTeste.h"

#include <QDate>

namespace pellurix {
namespace {

class ProdutoExpressoTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        // The expected DATA_CADASTRO of 2024-05-10 depends on this date.
        plataforma::fixarRelogio(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    }
    // Returns one value as text. The queries join columns with ||, which yields null if any part
    // is null, so a single column left unfilled empties the whole text and fails the comparison.
    static QString valor(const QString& sql, const QVariantList& valores = {})
    {
        return Consulta_Valor_SQL(sql, valores).toString();
    }
    // A service that passes validation. The name is in lower case and the unit carries its
    // description on purpose: the stored row must show INSTALAÇÃO and just UN.
    static ProdutoExpresso servico()
    {
        ProdutoExpresso p;
        // The tax fields are taken from the same defaults the program offers for a service, so the
        // literals in the first test check those defaults as well.
        const TributacaoExpresso t = Tributacao_Padrao_Expresso(true);
        p.servico = true;
        p.nome = QStringLiteral("instalação");
        p.precoVenda = Decimal::fromString(u"1.5");
        p.codigo = QStringLiteral("EXP1");
        p.unidade = QStringLiteral("UN - UNIDADE");
        p.ncm = QStringLiteral("00000000");
        p.cst = t.cst;
        p.csosn = t.csosn;
        p.cfopDentro = t.cfopDentro;
        p.cfopFora = t.cfopFora;
        return p;
    }
};

// A service with its defaults: type, CFOPs, CST and CSOSN, the price in the product and in its
// group-1 row (of the branch when prices are kept per branch), the export CFOP's fallback.
TEST_F(ProdutoExpressoTeste, ServicoGravadoComOsPadroes)
{
    // Turns on prices per branch for branch 1; the key is one above the highest in use, so it
    // cannot clash with an existing setting.
    executarSql({ "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) "
                  "SELECT MAX(CHAVE_CONFIG) + 1, 'GERAL-PRECO_POR_FILIAL', 'S', 1 FROM CONFIG" });
    const ProdutoExpresso p = servico();
    ASSERT_FALSE(Valida_Produto_Expresso(p));
    ASSERT_EQ(Grava_Produto_Expresso(p), QString());
    EXPECT_EQ(valor(QStringLiteral("select NOME || '|' || TIPO || '|' || MEDIDA || '|' || CFOP_PADRAO_PARA_DENTRO || "
                                   "'|' || CFOP_PADRAO_PARA_FORA || '|' || CFOP_PADRAO_PARA_EXTERIOR || '|' || "
                                   "CST_PARA_DENTRO || '|' || CSOSN_PARA_FORA || '|' || PCO_VENDA || '|' || PCO_CUSTO "
                                   "|| '|' || DATA_CADASTRO from PRODUTOS where CODIGO = 'EXP1'")),
        QStringLiteral("INSTALAÇÃO|S|UN|5.933|6.933|7.102|090|500|1.50000000|0.00000000|2024-05-10"));
    // The price 1.5 must be found both in PRODUTOS and here, in price group 1 and branch 1.
    EXPECT_EQ(valor(QStringLiteral("select PRECO_VENDA || '|' || GRUPO_DE_PRECO || '|' || FILIAL from PCO_PROD where "
                                   "CODIGO_PRODUTO = 'EXP1'")),
        QStringLiteral("1.50000000|1|1"));
    EXPECT_EQ(valor(QStringLiteral("select CODIGO_FILIAL || '|' || CODIGO_TRIBUTO || '|' || INCIDE_FCP from "
                                   "PRODUTOS_TRIB where CODIGO_PRODUTO = 'EXP1'")),
        QStringLiteral("1|01|1"));

    // The same code again: a question that offers a new one.
    const auto repetido = Valida_Produto_Expresso(p);
    // Has to be an ASSERT, because the next line dereferences the result.
    ASSERT_TRUE(repetido);
    EXPECT_EQ(repetido->recusa, RecusaExpresso::CodigoExistente);
    // The question shows the CFOPs with a comma, 5,933, while the product row above holds them
    // with a point, 5.933.
    EXPECT_EQ(Pergunta_Tributacao_Expresso(true, true),
        QStringLiteral("Vejo que você está cadastrando um serviço, vou utilizar as seguintes configurações para "
                       "tributação: |CSOSN: 500, CFOP (Dentro): 5,933, CFOP (Fora): 6,933. Está de acordo com a "
                       "configuração?"));
}

// The tax row fails (a stray one holds its key): the product row written before it is not kept either.
TEST_F(ProdutoExpressoTeste, FalhaNumaInsercaoNaoGravaNada)
{
    // No product EXP2 exists yet, so validation is not involved and the failure comes only when
    // the tax row is inserted.
    executarSql({ "INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL) VALUES ('EXP2', 1)" });
    ProdutoExpresso p = servico();
    p.codigo = QStringLiteral("EXP2");
    // The wait window is shown while the rows are written and closed again on the failure.
    QStringList aguarde;
    // Both callbacks hold a reference to the local list. They must be removed before the test
    // ends, or a later wait window would write to a list that no longer exists.
    definirAvisoAguarde([&](const QString& texto) { aguarde << texto; }, [&] { aguarde << QStringLiteral("#"); });
    const QString erro = Grava_Produto_Expresso(p);
    definirAvisoAguarde({}, {});
    // One text and one "#" in this order: the window opens once, with the name in capitals, and is
    // closed even though the writing failed.
    EXPECT_EQ(aguarde,
        QStringList(
            { QStringLiteral("Inserindo o produto: EXP2 - ") + p.nome.trimmed().toUpper(), QStringLiteral("#") }));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Um erro ocorreu ao inserir ProdutoTrib: EXP2. Informe ao suporte")))
        << erro.toStdString();
    // Both counts must be zero, as the three inserts stand or fall together.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from PRODUTOS where CODIGO = 'EXP2'")), QStringLiteral("0"));
    EXPECT_EQ(
        valor(QStringLiteral("select count(*) from PCO_PROD where CODIGO_PRODUTO = 'EXP2'")), QStringLiteral("0"));

    ProdutoExpresso semNcm = servico();
    semNcm.ncm.clear();
    EXPECT_EQ(Valida_Produto_Expresso(semNcm)->recusa, RecusaExpresso::Ncm);
    // The NCM is still empty here, so the refusal for the name also proves that the name is
    // checked before the NCM.
    semNcm.nome = QStringLiteral(" ");
    EXPECT_EQ(Valida_Produto_Expresso(semNcm)->recusa, RecusaExpresso::Nome);
    EXPECT_EQ(Busca_Ultimo_NCM(1), QString());
}

} // namespace
} // namespace pellurix
