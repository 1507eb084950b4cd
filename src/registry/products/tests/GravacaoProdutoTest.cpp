/*
 * Saves products through the same two steps as the form, validation and then the write, and reads
 * the tables back with SQL. Validation completes the record and yields the earlier cost, which the
 * write needs, so the steps run in that order on the same object. The cases follow one save
 * through the rows it touches: product, taxes per branch, prices, final costs and the state's ICMS
 * rate. The last ones let the database refuse the save, or let another workstation change the same
 * rows around it.
 */
#include "registry/products/GravacaoProduto.h"

#include "ProdutoTeste.h"
#include "registry/products/ComandosProduto.h"
#include "registry/products/ValidacaoProduto.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/documentos/Gtin.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/OutraConexao.h"

namespace pellurix {
namespace {

class GravacaoProduto : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // Price group 3 must exist before a test saves a price in it, since a price in an unknown
        // group makes the insert fail. The DF rate starts at 17, so a test can tell whether a save
        // wrote it. MATCHING updates the pair's row if there is one instead of adding a second.
        executarSql({ "INSERT INTO GR_PRECO (CODIGO, NOME) VALUES (3, 'ATACADO')",
            "UPDATE OR INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) VALUES ('DF', "
            "'DF', 17) MATCHING (UF_ORIGEM, UF_DESTINO)" });
    }

    // Validates and saves, as the form does.
    ResultadoGravacaoProduto gravar(RegistroProduto& produto, const QString& modo)
    {
        // Validation changes the record as well as judging it, so the same object must go on to
        // the save. The refusal is read only when the expectation fails, which is when there is
        // one to read.
        const ResultadoValidacao validacao = Valida_Produto(produto, modo);
        EXPECT_TRUE(validacao.aceito()) << validacao.recusa->mensagem.toStdString();
        return Grava_Produto(produto, modo, validacao.custoAnterior);
    }

    // The values fill the question marks in order, and the answer is compared as text, so the
    // format the database gives a number counts.
    QString valor(const char* sql, const QVariantList& valores = {})
    {
        return Consulta_Valor_SQL(QString::fromUtf8(sql), valores).toString();
    }
};

TEST_F(GravacaoProduto, CodigoGeradoEGeneratorAvancaMesmoComCodigoDigitado)
{
    // A typed code is kept, yet the save still draws a number from the sequence. The next product,
    // saved without a code, therefore gets the one built from 5, not from 4.
    RegistroProduto digitado = produtoNovoValido();
    digitado.codigo = QStringLiteral("ABC1");
    ASSERT_TRUE(gravar(digitado, kModoInsercao).gravado);
    EXPECT_EQ(digitado.codigo, QStringLiteral("ABC1"));

    RegistroProduto novo = produtoNovoValido();
    novo.nome = QStringLiteral("PERFURADOR");
    ASSERT_TRUE(gravar(novo, kModoInsercao).gravado);
    EXPECT_EQ(novo.codigo, Gera_Codigo_ComDigito(5)) << "the typed code drew number 4";
    EXPECT_EQ(valor("SELECT CODIGO_PRODUTO FROM PRODUTOS WHERE CODIGO = ?", { novo.codigo }), novo.codigo);
    EXPECT_EQ(
        valor("SELECT COUNT(*) FROM CUSTOS_PROD_FINAL WHERE CODIGO_PRODUTO = ?", { novo.codigo }), QStringLiteral("1"));
    // Saving a product also writes the state's own row: the 17 set up by the fixture is now 18.
    EXPECT_EQ(
        valor("SELECT ALIQ_INTERESTADUAL FROM ALIQ_ICMS_INTERESTADUAIS WHERE UF_ORIGEM = 'DF' AND UF_DESTINO = 'DF'"),
        QStringLiteral("18"));
}

// The internal ICMS rate is the state's: every product shows it, with or without a tax row of its own,
// and a blank field neither zeroes the state's rate nor gives the product a rate of 0.
TEST_F(GravacaoProduto, AliquotaInternaEDoEstadoEEmBrancoNaoZera)
{
    RegistroProduto produto = produtoNovoValido();
    // Blanks alone count as an empty field, so the 17 already stored for the state must survive.
    produto.aliquotaIcmsInterna = QStringLiteral("  ");
    ASSERT_TRUE(gravar(produto, kModoInsercao).gravado);
    EXPECT_EQ(
        valor("SELECT ALIQ_INTERESTADUAL FROM ALIQ_ICMS_INTERESTADUAIS WHERE UF_ORIGEM = 'DF' AND UF_DESTINO = 'DF'"),
        QStringLiteral("17"));
    // DISTINCT leaves a single value only if all the product's tax rows agree.
    EXPECT_EQ(valor("SELECT LIST(DISTINCT ALIQ_ICMS_INTERNA) FROM PRODUTOS_TRIB WHERE CODIGO_PRODUTO = ?",
                  { produto.codigo }),
        QStringLiteral("17.00"));

    // With its tax rows gone this product has no rate of its own, and loading it must still show
    // the state's 17,00.
    executarSql({ "DELETE FROM PRODUTOS_TRIB WHERE CODIGO_PRODUTO = '000000002.75'" });
    EXPECT_EQ(Carrega_Produto(QStringLiteral("000000002.75"))->aliquotaIcmsInterna, QStringLiteral("17,00"));
    EXPECT_EQ(Texto_Aliquota_ICMS(Aliquota_ICMS_Interna_Empresa()), QStringLiteral("17,00"));

    // The rate is changed through one product and read through another, which proves that it is
    // shared.
    produto.aliquotaIcmsInterna = QStringLiteral("12,5");
    ASSERT_TRUE(gravar(produto, kModoEdicao).gravado);
    EXPECT_EQ(Carrega_Produto(QStringLiteral("000000002.75"))->aliquotaIcmsInterna, QStringLiteral("12,50"));
}

// The final-cost list confirmed in the calculator before a new product was first saved is written with
// it: the product row the list hangs on is the one this same save inserts.
TEST_F(GravacaoProduto, CustosFinaisDeUmProdutoNovoGravadosComEle)
{
    executarSql({ "insert into SUB_PRODUTO (CODIGO, NOME) values ('7', 'CHAPA')" });
    RegistroProduto novo = produtoNovoValido();
    ItemCusto chapa;
    chapa.TipoCusto = QStringLiteral("S");
    chapa.Codigo_Custo = QStringLiteral("7");
    chapa.Qtde = Decimal::fromString(u"2");
    // Both the purchase price and the unit cost are set to 3.10.
    chapa.Pco_Compra = chapa.Custo_Unitario = Decimal::fromString(u"3.10");
    ItemCusto despesa;
    despesa.TipoCusto = QStringLiteral("C");
    despesa.Codigo_Custo = QStringLiteral("1");
    despesa.Qtde = Decimal::fromString(u"1");
    despesa.Perc_Frete = Decimal::fromString(u"5");
    // A copy of the sheet item that points to a sub-product not registered. It must be left out
    // without making the save fail.
    ItemCusto inexistente = chapa;
    inexistente.Codigo_Custo = QStringLiteral("99");
    novo.custosFinais = { chapa, despesa, inexistente };
    ASSERT_TRUE(gravar(novo, kModoInsercao).gravado);
    // Type S is stored as SP with its code in COD_SUB_PRODUTO, and type C as PC with its code in
    // COD_PLANO_CONTA, the other column holding 1. The sheet thus reads SP:7:1:2, its quantity
    // last. Code 99 leaves no row.
    EXPECT_EQ(valor("SELECT LIST(TIPO_CUSTO || ':' || COD_SUB_PRODUTO || ':' || COD_PLANO_CONTA || ':' || CAST(QTDE AS "
                    "INTEGER), ' ') "
                    "FROM (SELECT * FROM CUSTOS_PROD_FINAL WHERE CODIGO_PRODUTO = ? ORDER BY TIPO_CUSTO)",
                  { novo.codigo }),
        QStringLiteral("PC:1:1:1 SP:7:1:2"));
}

TEST_F(GravacaoProduto, TributosDeTodasAsFiliaisNaInclusaoESoDaLogadaNaAlteracao)
{
    // Two more branches join the one already there, so an insert has three to cover. The CONFIG
    // key is MAX + 1 to avoid a key already in use.
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, ATIVA) VALUES (2, 'FILIAL 2', 'S')",
        "INSERT INTO FILIAIS (CODIGO, NOME, ATIVA) VALUES (3, 'FILIAL 3', 'S')",
        "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) "
        "SELECT MAX(CHAVE_CONFIG) + 1, 'GERAL-REGISTRAR_AUDITORIA', 'S', 2 FROM CONFIG" });
    RegistroProduto produto = produtoNovoValido();
    ASSERT_TRUE(gravar(produto, kModoInsercao).gravado);
    // One distinct rate over three rows: each branch got its own tax row, all with the same rate.
    EXPECT_EQ(
        valor("SELECT COUNT(DISTINCT ALIQ_ICMS_INTERNA) || '/' || COUNT(*) FROM PRODUTOS_TRIB WHERE CODIGO_PRODUTO = ?",
            { produto.codigo }),
        QStringLiteral("1/3"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TRIBUTOS WHERE CODIGO = '01'"), QStringLiteral("3"));

    // From here the user is logged in to branch 2. The change to 12 must reach that branch's row
    // and leave 1 and 3 at 18, unlike the insert, which wrote all three.
    sessao().iCodigoFilial = 2;
    produto.aliquotaIcmsInterna = QStringLiteral("12");
    ASSERT_TRUE(gravar(produto, kModoEdicao).gravado);
    EXPECT_EQ(valor("SELECT LIST(CODIGO_FILIAL || '=' || ALIQ_ICMS_INTERNA, ' ') FROM "
                    "(SELECT * FROM PRODUTOS_TRIB WHERE CODIGO_PRODUTO = ? ORDER BY CODIGO_FILIAL)",
                  { produto.codigo }),
        QStringLiteral("1=18.00 2=12.00 3=18.00"));
}

TEST_F(GravacaoProduto, PrecosSubstituidosSoNoEscopoDaFilial)
{
    // With prices kept per branch, a save replaces the rows of the logged-in branch only. The
    // inserts give branch 2 a price of 3 and branch 1 a price of 4, next to the demo product's
    // general row of 2.50 that belongs to no branch.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("GERAL-PRECO_POR_FILIAL"), QStringLiteral("S"), QStringLiteral("N")));
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, ATIVA) VALUES (2, 'FILIAL 2', 'S')",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA, FILIAL) VALUES (50, '000000002.75', "
        "1, 3, 2)",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA, FILIAL) VALUES (51, '000000002.75', "
        "1, 4, 1)",
        "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 100 WHERE CODIGO = '000000002.75'" });
    // Read before the save, to be compared with the date found after it.
    const QString cadastrado = valor("SELECT DATA_CADASTRO FROM PRODUTOS WHERE CODIGO = '000000002.75'");
    RegistroProduto produto = produtoNovoValido();
    produto.codigo = QStringLiteral("000000002.75");
    produto.nome = QStringLiteral("CANETA AZUL");
    // Group 3 is put first on purpose of the check on PCO_VENDA: the product row ends with 2.00,
    // the price listed first, not group 1's 5.
    produto.precos = { { QStringLiteral("3"), Decimal(2), {} }, { QStringLiteral("1"), Decimal(5), {} } };
    // Loaded at 120 and raised to 150 while another workstation sold 20: 130 is left.
    produto.estoqueLiberado = true;
    // The save adds the difference, 150 - 120 = 30, to the 100 now stored. Writing 150 as it
    // stands would wipe out the other workstation's sale.
    produto.estoqueCarregado = Decimal(120);
    produto.estoque = Decimal(150);
    ASSERT_TRUE(gravar(produto, kModoEdicao).gravado);

    EXPECT_EQ(valor("SELECT LIST(COALESCE(FILIAL, 0) || ':' || GRUPO_DE_PRECO || '=' || CAST(PRECO_VENDA AS "
                    "NUMERIC(9,2)), ' ') "
                    "FROM (SELECT * FROM PCO_PROD WHERE CODIGO_PRODUTO = '000000002.75' ORDER BY FILIAL NULLS FIRST, "
                    "GRUPO_DE_PRECO)"),
        QStringLiteral("0:1=2.50 1:1=5.00 1:3=2.00 2:1=3.00"))
        << "the general row and branch 2's stay; branch 1's are replaced";
    EXPECT_EQ(valor("SELECT CAST(PCO_VENDA AS NUMERIC(9,2)) || ' ' || CAST(ESTOQUE_ATUAL_FILIAL1 AS INTEGER) || ' ' || "
                    "CODIGO_PRODUTO FROM PRODUTOS WHERE CODIGO = '000000002.75'"),
        QStringLiteral("2.00 130 000000002.75"));
    EXPECT_EQ(valor("SELECT DATA_CADASTRO FROM PRODUTOS WHERE CODIGO = '000000002.75'"), cadastrado)
        << "a change keeps the date the product was registered";
}

TEST_F(GravacaoProduto, ErroDoBancoDesfazTudoEDevolveCodigoEmBranco)
{
    RegistroProduto produto = produtoNovoValido();
    produto.precos.push_back({ QStringLiteral("9"), Decimal(1), {} }); // no such price group: the insert fails
    const ResultadoGravacaoProduto resultado = gravar(produto, kModoInsercao);
    EXPECT_FALSE(resultado.gravado);
    // The code handed out during the failed save is taken back, so the record is again one without
    // a code.
    EXPECT_TRUE(produto.codigo.isEmpty());
    EXPECT_EQ(resultado.titulo, QStringLiteral("ERRO GRAVAR PRODUTO"));
    EXPECT_TRUE(resultado.mensagem.endsWith(QStringLiteral("|A Transação será cancelada.")));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM PRODUTOS WHERE NOME = 'GRAMPEADOR DE MESA'"), QStringLiteral("0"));
    // Number 4 is the one this insert would have used. No tax row under that code means the whole
    // transaction was undone, not just the product row.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM PRODUTOS_TRIB WHERE CODIGO_PRODUTO = ?", { Gera_Codigo_ComDigito(4) }),
        QStringLiteral("0"));

    // The trigger imitates a database error that carries a field name between bars. The save must
    // turn it into a sentence naming PESO. A weight of 51 is just over the trigger's limit of 50.
    executarSql({ "CREATE EXCEPTION ERRO_BANCO 'erro'",
        "CREATE TRIGGER PRODUTOS_PESO FOR PRODUTOS BEFORE INSERT AS BEGIN "
        "IF (NEW.PESO > 50) THEN EXCEPTION ERRO_BANCO 'ERRO_BANCO_CODIGO_BARRAS|PESO|'; END" });
    produto = produtoNovoValido();
    produto.peso = Decimal(51);
    EXPECT_EQ(gravar(produto, kModoInsercao).mensagem,
        QStringLiteral("Você informou um código de barras no campo PESO. Por favor, informe novamente.||A Transação "
                       "será cancelada."));
}

// Another workstation writes what the save writes and commits while the save waits for it: a sale taking 20 from the
// product's stock, another product's save writing the state's internal rate. The save runs again on what it left
// (the 30 added here kept beside the 20 sold) instead of telling the database's conflict.
TEST_F(GravacaoProduto, OutraEstacaoNoMesmoRegistroGravaDeNovo)
{
    // Each case pairs what the other connection writes with the stock expected afterwards. The
    // sale gives 100 - 20 + 30 = 110; the rate change does not touch the stock, so 100 + 30 = 130.
    const struct {
        const char* outra;
        const char* estoque;
    } casos[] = {
        { "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = ESTOQUE_ATUAL_FILIAL1 - 20 WHERE CODIGO = '000000002.75'",
            "110" },
        { "UPDATE ALIQ_ICMS_INTERESTADUAIS SET ALIQ_INTERESTADUAL = 18 WHERE UF_ORIGEM = 'DF' AND UF_DESTINO = 'DF'",
            "130" },
    };
    for (const auto& caso : casos) {
        // The stock goes back to 100 in each round, since the first leaves it at 110.
        executarSql({ "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 100 WHERE CODIGO = '000000002.75'" });
        RegistroProduto produto = produtoNovoValido();
        produto.codigo = QStringLiteral("000000002.75");
        produto.aliquotaIcmsInterna = QStringLiteral("18");
        produto.estoqueLiberado = true;
        produto.estoqueCarregado = Decimal(100);
        produto.estoque = Decimal(130);
        // Declared outside the block so that the result outlives the other connection, whose error
        // has to be read while it still exists.
        ResultadoGravacaoProduto gravacao;
        {
            const teste::OutraConexaoSegura outra(
                caminhoBanco(), QString::fromUtf8(caso.outra), std::chrono::milliseconds(300));
            gravacao = gravar(produto, kModoEdicao);
            EXPECT_TRUE(outra.erro().isEmpty()) << outra.erro().toStdString();
        }
        EXPECT_TRUE(gravacao.gravado) << caso.outra << ": " << gravacao.mensagem.toStdString();
        EXPECT_EQ(valor("SELECT CAST(ESTOQUE_ATUAL_FILIAL1 AS INTEGER) FROM PRODUTOS WHERE CODIGO = '000000002.75'"),
            QString::fromUtf8(caso.estoque))
            << caso.outra;
    }
}

// A purchase on another workstation moves the average cost between the form's check and its save: the save keeps the
// purchase's average (methods 1 and 2 keep the stored one), never the one the check read before it.
TEST_F(GravacaoProduto, CustoMedioDeUmaCompraEntreAConferenciaEAGravacaoFica)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Produtos-CalcularCustoMedio"), QStringLiteral("2"), QStringLiteral("N")));
    // Three different figures, so the final check can tell the purchase's average from the 5 read
    // earlier and from the cost of 6.
    executarSql({ "UPDATE PRODUTOS SET CUSTO_MEDIO = 5, PCO_CUSTO = 6, ESTOQUE_ATUAL_FILIAL1 = 10 "
                  "WHERE CODIGO = '000000002.75'" });
    RegistroProduto produto = produtoNovoValido();
    produto.codigo = QStringLiteral("000000002.75");
    // The two steps are called directly instead of through gravar, because the purchase has to
    // fall between them.
    const ResultadoValidacao validacao = Valida_Produto(produto, kModoEdicao);
    ASSERT_TRUE(validacao.aceito()) << validacao.recusa->mensagem.toStdString();
    // Makes sure the record really carries the old average. Without that, the 7.25 found at the
    // end would not show that the save ignored a stale value.
    ASSERT_EQ(produto.custoMedio, Decimal(5));
    executarSql({ "UPDATE PRODUTOS SET CUSTO_MEDIO = 7.25 WHERE CODIGO = '000000002.75'" });
    ASSERT_TRUE(Grava_Produto(produto, kModoEdicao, validacao.custoAnterior).gravado);
    EXPECT_EQ(valor("SELECT CAST(CUSTO_MEDIO AS NUMERIC(15,2)) FROM PRODUTOS WHERE CODIGO = '000000002.75'"),
        QStringLiteral("7.25"));
}

} // namespace
} // namespace pellurix
