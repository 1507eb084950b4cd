/*
 * Tests Valida_Produto, which checks a product in numbered steps, stops at the first refusal and
 * also adjusts fields of the record passed to it. Tests start from produtoNovoValido, change a few
 * fields and read the refusal, the warnings or the adjusted record. Insertion and editing modes
 * are both covered, because a stored product must not collide with its own data. Some rules depend
 * on configuration values or database rows, which the tests write before validating.
 */
#include "registry/products/ValidacaoProduto.h"

#include "ProdutoTeste.h"
#include "shared/config/Configuracao.h"
#include "testsupport/AmbienteTeste.h"

#include <functional>

namespace pellurix {
namespace {

using Natureza = AchadoProduto::Natureza;

class ValidacaoProduto : public BancoTeste {
protected:
    // Gives the stored product 000000002.75 a barcode and a maker's code, so the repetition cases
    // have something to collide with. The editing test later reuses the same values as the
    // product's own.
    void SetUp() override
    {
        BancoTeste::SetUp();
        executarSql({ "UPDATE PRODUTOS SET CODIGO_BARRA = '7891234567895', CODIGO_FABRICANTE = 'FAB-9' "
                      "WHERE CODIGO = '000000002.75'" });
    }
};

TEST_F(ValidacaoProduto, PrimeiraVerificacaoQueFalhaDecide)
{
    // Each row makes one change to a valid product and names the check expected to refuse it. The
    // number matters as much as the text, since it proves that no earlier check stepped in. For
    // example, CFOP 6,108 stops at 27 as not registered, while 6,102 in the inside field gets past
    // 27 and stops at 28.
    const struct {
        // Printed with each failure, since all rows share the same assertions.
        const char* caso;
        std::function<void(RegistroProduto&)> mudar;
        // Number of the check that must refuse the product; moving or renumbering checks in
        // Valida_Produto means updating this column.
        int verificacao;
        const char* titulo;
        // Fragment expected in the message. An empty one matches any message, so those rows rely
        // on the number and the title.
        const char* trecho;
    } casos[] = {
        { "price over the limit", [](auto& p) { p.precos[0].preco = Decimal::fromString(u"1000000"); }, 2,
            "Validação do Preço", "Preço de Venda" },
        { "CFOP typed 51,02 before any look-up", [](auto& p) { p.cfopDentro = QStringLiteral("51,02"); }, 2,
            "Validação do CFOP", "informe o CFOP para Dentro novamente" },
        { "IPI over 100", [](auto& p) { p.aliquotaIpi = Decimal(101); }, 2, "Validação da Alíquota",
            "a Alíquota do IPI" },
        { "weight over 100 t", [](auto& p) { p.peso = Decimal(100001); }, 5, "ERRO CAMPO PESO", "CEM MIL" },
        { "blank name", [](auto& p) { p.nome.clear(); }, 6, "ERRO NOME", "deve ser informado" },
        { "name of another product", [](auto& p) { p.nome = QStringLiteral("caneta esferográfica azul"); }, 6,
            "ERRO NOME", "foi duplicado" },
        { "double quote in the name", [](auto& p) { p.nome = QStringLiteral("TUBO 1/2\""); }, 6, "ERRO NOME DO PRODUTO",
            "aspas duplas" },
        { "pipe in the name", [](auto& p) { p.nome = QStringLiteral("A|B"); }, 7, "ERRO NOME DO PRODUTO", "pipe" },
        { "code in use", [](auto& p) { p.codigo = QStringLiteral("000000003.52"); }, 8, "CÓDIGO JÁ EXISTENTE",
            "CADERNO" },
        { "maker's code in use", [](auto& p) { p.codigoFabricante = QStringLiteral("FAB-9"); }, 9,
            "CÓDIGO DE FÁBRICA JÁ EXISTENTE", "[000000002.75]" },
        { "barcode equal to code",
            [](auto& p) {
                // Both fields must change together: check 10 compares the product's code with its
                // own barcode, and does so before check 11 looks for the code among other
                // products' barcodes.
                p.codigo = QStringLiteral("77");
                p.codigoBarra = QStringLiteral("77");
            },
            10, "Códigos Repetidos", "Código de Barras não pode ser igual ao Código do produto" },
        { "code found as another's barcode", [](auto& p) { p.codigo = QStringLiteral("7891234567895"); }, 11,
            "CÓDIGOS DUPLICADOS - NÃO RECOMENDÁVEL", "CÓDIGO BARRAS REPETIDO: 000000002.75" },
        { "blank type", [](auto& p) { p.tipo.clear(); }, 14, "ERRO TIPO PROD. / SERV.", "\"P\"" },
        { "supplier not found", [](auto& p) { p.fornecedor = QStringLiteral("99"); }, 15, "ERRO CÓDIGO DE FORNECEDOR",
            "" },
        { "supplier not a number", [](auto& p) { p.fornecedor = QStringLiteral("1 OR 1=1"); }, 15,
            "ERRO CÓDIGO DE FORNECEDOR", "" },
        { "group blank", [](auto& p) { p.grupo.clear(); }, 17, "ERRO GRUPO PROD.", "não poder ser vazio" },
        { "commission group not found", [](auto& p) { p.grupoComissao = QStringLiteral("7"); }, 17,
            "ERRO GRUPO DE COMISSÃO PROD.", "não foi encontrado" },
        { "no unit", [](auto& p) { p.unidade.clear(); }, 17, "ERRO UNIDADE", "" },
        { "no price", [](auto& p) { p.precos.clear(); }, 20, "ERRO PREÇO DE VENDA", "pelo menos um" },
        { "sub-product missing",
            [](auto& p) {
                // Replaces the whole list with one entry, whose code 999 must come back in
                // brackets in the message.
                p.subProdutos = { { QStringLiteral("999"), Decimal(1) } };
            },
            21, "ERRO SUB-PRODUTOS", "[999]" },
        { "both purchase prices", [](auto& p) { p.precoCompraDolar = Decimal(2); }, 22, "ERRO PREÇO DE COMPRA", "" },
        { "price group blank", [](auto& p) { p.precos[0].grupo.clear(); }, 23, "ERRO GRUPO DE PREÇO", "" },
        { "no group 1", [](auto& p) { p.precos[0].grupo = QStringLiteral("2"); }, 23, "ERRO PREÇO DE VENDA", "\"1\"" },
        { "stock link to itself",
            [](auto& p) {
                // The code is changed along with the link so that the two are equal; X1 is not in
                // use, so the record gets past the code check 8 and reaches 24.
                p.codigo = QStringLiteral("X1");
                p.produtoBaixa = QStringLiteral("X1");
            },
            24, "ERRO PROD. VINCULADO", "igual ao produto atual" },
        { "stock link unknown", [](auto& p) { p.produtoBaixa = QStringLiteral("ZZ"); }, 24, "ERRO PROD. VINCULADO",
            "\"ZZ\" não encontrado" },
        { "ICMS rate not a number", [](auto& p) { p.aliquotaIcmsInterna = QStringLiteral("1x"); }, 25,
            "ERRO ALÍQUOTA DE ICMS PARA DENTRO DO ESTADO", "" },
        { "CST inside not in list", [](auto& p) { p.cstDentro = QStringLiteral("045"); }, 26,
            "ERRO CST para vendas dentro do estado", "[045] É INVÁLIDO" },
        { "CSOSN inside not in list", [](auto& p) { p.csosnDentro = QStringLiteral("104"); }, 26,
            "ERRO CSOSN para vendas dentro do estado", "\"104\"" },
        { "CFOP not registered", [](auto& p) { p.cfopFora = QStringLiteral("6,108"); }, 27, "CFOP INVÁLIDO",
            "para FORA DO ESTADO" },
        { "CFOP inside of another kind", [](auto& p) { p.cfopDentro = QStringLiteral("6,102"); }, 28, "CFOP INVÁLIDO",
            "numeral 5" },
        { "CSOSN outside not in list", [](auto& p) { p.csosnFora = QStringLiteral("999"); }, 29,
            "ERRO CSOSN para vendas fora do estado", "" },
    };
    for (const auto& caso : casos) {
        // Built again for each row, because both the row's change and the validation alter the
        // record.
        RegistroProduto produto = produtoNovoValido();
        caso.mudar(produto);
        const ResultadoValidacao resultado = Valida_Produto(produto, kModoInsercao);
        // An assertion that stops the test is needed here, since the lines below dereference the
        // refusal. The rows after a failing one are then not run.
        ASSERT_TRUE(resultado.recusa.has_value()) << caso.caso;
        EXPECT_EQ(resultado.recusa->verificacao, caso.verificacao)
            << caso.caso << ": " << resultado.recusa->mensagem.toStdString();
        EXPECT_EQ(resultado.recusa->titulo, QString::fromUtf8(caso.titulo)) << caso.caso;
        EXPECT_TRUE(resultado.recusa->mensagem.contains(QString::fromUtf8(caso.trecho)))
            << caso.caso << ": " << resultado.recusa->mensagem.toStdString();
    }
}

TEST_F(ValidacaoProduto, ProdutoCorretoPassaEAjustaCampos)
{
    RegistroProduto produto = produtoNovoValido();
    // The spaces and lower case are deliberate: validation writes the trimmed, upper-case code
    // back into the record, giving ABC12.
    produto.codigo = QStringLiteral(" abc12 ");
    produto.codigoBarra = QStringLiteral("123");
    // An entry with a blank code and one with code 0 both count as unfilled, so they are removed
    // from the list instead of being refused as missing sub-products.
    produto.subProdutos = { { {}, Decimal(1) }, { QStringLiteral("0"), Decimal(1) } };
    const ResultadoValidacao resultado = Valida_Produto(produto, kModoInsercao);
    // The message after the assertion is evaluated only when it fails, that is, when a refusal
    // exists; the same holds for the other assertions written this way.
    EXPECT_FALSE(resultado.recusa.has_value()) << resultado.recusa->mensagem.toStdString();
    EXPECT_EQ(produto.codigo, QStringLiteral("ABC12"));
    EXPECT_EQ(produto.tamanho, QStringLiteral("UNICO"));
    EXPECT_TRUE(produto.subProdutos.empty());
    ASSERT_EQ(resultado.avisos.size(), 1u) << "an invalid barcode only warns";
    EXPECT_EQ(resultado.avisos[0].titulo, QStringLiteral("CÓDIGO DE BARRAS"));
}

// With no size chosen the first size of the list (by code) is taken, not the first by name.
TEST_F(ValidacaoProduto, TamanhoPadraoEOPrimeiroDaListaPorCodigo)
{
    // AAA comes first by name, but its code 90 puts it after UNICO, so the two orders give
    // different answers.
    executarSql({ "INSERT INTO TAMANHOS (CODIGO, TAMANHO) VALUES (90, 'AAA')" });
    RegistroProduto produto = produtoNovoValido();
    ASSERT_TRUE(Valida_Produto(produto, kModoInsercao).aceito());
    EXPECT_EQ(produto.tamanho.trimmed(), QStringLiteral("UNICO"));
}

// The average cost typed is recomputed by the configured method as an entry of no quantity: methods 1
// and 2 keep the stored average, no method keeps what was typed.
TEST_F(ValidacaoProduto, CustoMedioRecalculadoPeloMetodoConfigurado)
{
    // The stored average 5, the cost 6 and the typed 9 all differ, so each result shows which
    // value it came from.
    executarSql({ "UPDATE PRODUTOS SET CUSTO_MEDIO = 5, PCO_CUSTO = 6, ESTOQUE_ATUAL_FILIAL1 = 10 "
                  "WHERE CODIGO = '000000002.75'" });
    // Stores the method, validates a product with a typed average of 9 and returns the average
    // left in the record. It uses EXPECT macros because the ASSERT ones return without a value,
    // which a lambda returning a Decimal cannot do.
    const auto custoMedioValidado = [](const char* metodo, const char* modo) {
        EXPECT_TRUE(ConfigGrava(
            QStringLiteral("Produtos-CalcularCustoMedio"), QString::fromLatin1(metodo), QStringLiteral("N")));
        RegistroProduto produto = produtoNovoValido();
        // Editing needs the code of the stored product, otherwise there would be no stored average
        // to keep. Insertion stays with the new code.
        if (QString::fromLatin1(modo) == kModoEdicao)
            produto.codigo = QStringLiteral("000000002.75");
        produto.custoMedio = Decimal(9);
        const ResultadoValidacao resultado = Valida_Produto(produto, QString::fromLatin1(modo));
        EXPECT_TRUE(resultado.aceito()) << resultado.recusa->mensagem.toStdString();
        return produto.custoMedio;
    };
    EXPECT_EQ(custoMedioValidado("0", "EDICAO"), Decimal(9));
    EXPECT_EQ(custoMedioValidado("1", "EDICAO"), Decimal(5));
    EXPECT_EQ(custoMedioValidado("2", "EDICAO"), Decimal(5));
    // The typed 9 is dropped here too: with method 2 the stored average wins, and a new product
    // has none.
    EXPECT_EQ(custoMedioValidado("2", "INSERCAO"), Decimal()) << "a new product has no average yet";
}

TEST_F(ValidacaoProduto, CodigoDeBarrasGeradoPeloCodigo)
{
    RegistroProduto produto = produtoNovoValido();
    // Characters 5 to 9 are 12345, giving 789000012345. The digits in odd positions add up to 22
    // and those in even positions to 17, so 22 + 3 x 17 = 73 and the check digit is 7, the
    // distance to 80.
    produto.codigo = QStringLiteral("000012345.67");
    produto.codigoBarra.clear();
    ASSERT_TRUE(Valida_Produto(produto, kModoInsercao).aceito());
    EXPECT_EQ(produto.codigoBarra, QStringLiteral("7890000123457")) << "789 + 0000 + characters 5 to 9 + digit";

    produto = produtoNovoValido();
    produto.codigo = QStringLiteral("1234");
    produto.codigoBarra.clear();
    ASSERT_TRUE(Valida_Produto(produto, kModoInsercao).aceito());
    EXPECT_TRUE(produto.codigoBarra.isEmpty()) << "a short code leaves the barcode blank";
}

TEST_F(ValidacaoProduto, RespostasDoUsuario)
{
    RegistroProduto produto = produtoNovoValido();
    // This is the barcode that SetUp gave to another product. Such a repetition can be accepted by
    // the user, so the refusal comes back as a confirmation.
    produto.codigo = QStringLiteral("7891234567895");
    auto resultado = Valida_Produto(produto, kModoInsercao);
    ASSERT_TRUE(resultado.recusa);
    EXPECT_EQ(resultado.recusa->natureza, Natureza::Confirmacao);
    // The caller validates again with the user's answer filled in; the accepted repetition then no
    // longer stops the product.
    resultado = Valida_Produto(produto, kModoInsercao, { .codigosRepetidosAceitos = true });
    EXPECT_TRUE(resultado.aceito());

    produto = produtoNovoValido();
    // Adds a second price in group 1. A repeated group has its own kind of refusal, which also
    // carries the price row concerned.
    produto.precos.push_back({ QStringLiteral("1"), Decimal(5), {} });
    resultado = Valida_Produto(produto, kModoInsercao);
    ASSERT_TRUE(resultado.recusa);
    EXPECT_EQ(resultado.recusa->natureza, Natureza::PrecoDuplicado);
    EXPECT_EQ(resultado.recusa->linhaPreco, 1);

    // Editing: its own name, barcode and maker's code are no repetition.
    produto = produtoNovoValido();
    // With the stored code and editing mode, the name, barcode and maker's code match only this
    // very product. In insertion mode the same values are refused, as the table above shows for
    // the name and the maker's code.
    produto.codigo = QStringLiteral("000000002.75");
    produto.nome = QStringLiteral("CANETA ESFEROGRÁFICA AZUL");
    produto.codigoBarra = QStringLiteral("7891234567895");
    produto.codigoFabricante = QStringLiteral("FAB-9");
    resultado = Valida_Produto(produto, kModoEdicao);
    EXPECT_TRUE(resultado.aceito()) << resultado.recusa->mensagem.toStdString();
    // An accepted edit also returns the previous price, which the record passed in does not have
    // to supply.
    EXPECT_EQ(resultado.precoAnterior, Decimal::fromString(u"2.50"));
}

TEST_F(ValidacaoProduto, GorjetaECombustivel)
{
    // Makes GORJ the configured service code, so that the rules for the tip apply to a product
    // with this code.
    ASSERT_TRUE(
        ConfigGrava(QStringLiteral("PEDIDO-COD_PROD_REF_SERVICO_GARCON"), QStringLiteral("GORJ"), QStringLiteral("N")));
    RegistroProduto produto = produtoNovoValido();
    produto.codigo = QStringLiteral("GORJ");
    auto resultado = Valida_Produto(produto, kModoInsercao);
    ASSERT_TRUE(resultado.recusa);
    EXPECT_EQ(resultado.recusa->titulo, QStringLiteral("NORMAS GORJETA GARÇON"));

    produto = produtoNovoValido();
    produto.cfopDentro = QStringLiteral("5,656");
    resultado = Valida_Produto(produto, kModoInsercao);
    ASSERT_TRUE(resultado.recusa); // 5,656 is not registered in the demo: the CFOP check comes first
    EXPECT_EQ(resultado.recusa->verificacao, 27);
    // With the CFOP registered, the same record gets past check 27 and reaches the fuel rule. The
    // column holds 5.656 with a point, while the record carries 5,656 with a comma.
    executarSql({ "INSERT INTO NAT_OPER (CODIGO_NATUREZA, TIPO, NOME) VALUES (5.656, 'SAÍDA', 'COMBUSTIVEL')" });
    resultado = Valida_Produto(produto, kModoInsercao);
    ASSERT_TRUE(resultado.recusa);
    EXPECT_EQ(resultado.recusa->titulo, QStringLiteral("PRODUTO DERIVADO DE PETRÓLEO"));
    // The refusal also names the tab of the screen it belongs to.
    EXPECT_EQ(resultado.recusa->aba, AbaProduto::Obs);
}

} // namespace
} // namespace pellurix
