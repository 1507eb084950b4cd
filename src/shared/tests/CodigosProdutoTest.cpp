#include "shared/produtos/CodigosProduto.h"

#include "shared/config/Configuracao.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

class CodigosProduto : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        executarSql({ "UPDATE PRODUTOS SET CODIGO_BARRA = '7891234567895', CODIGO_FABRICANTE = 'FAB-9' "
                      "WHERE CODIGO = '000000002.75'",
            "UPDATE PRODUTOS SET CODIGO_BARRA = '212345' WHERE CODIGO = '000000003.52'",
            "UPDATE PCO_PROD SET PRECO_VENDA = 24.68 WHERE CODIGO_PRODUTO = '000000003.52'" });
    }
    void configurar(const char* chave, const char* valor)
    {
        ASSERT_TRUE(ConfigGrava(QString::fromLatin1(chave), QString::fromLatin1(valor), QStringLiteral("N")));
    }
};

TEST_F(CodigosProduto, ResolucaoDoCodigoDigitado)
{
    configurar("Diversos-Campo_Consulta_Venda", "1");
    const struct {
        const char* digitado;
        const char* esperado;
    } casos[] = {
        { "", "" },
        { "0", "" },
        { "000000002.75", "000000002.75" },
        { "275", "000000002.75" }, // zeros and point supplied
        { "2.75", "000000002.75" }, // point kept, only padded
        { "7891234567895", "000000002.75" }, // a matching barcode is the answer, whatever field is configured
        { "fab-9", "000000002.75" }, // configured field, upper-cased
        { "99", "" },
    };
    for (const auto& caso : casos)
        EXPECT_EQ(Localiza_CodigoProduto(QString::fromUtf8(caso.digitado)), QString::fromUtf8(caso.esperado))
            << caso.digitado;
}

TEST_F(CodigosProduto, EtiquetasDeBalancaPorPesoEPorValor)
{
    // Label 2 12345 01250 0: product part at 2 (5 long), weight or value part at 7.
    const QString etiqueta = QStringLiteral("2123450125001234");
    LayoutEtiquetaBalanca layout { 2, 5, 7, 5, 0, 0 };
    EXPECT_EQ(Produto_Pelo_Codigo_Balanca(etiqueta, layout), QStringLiteral("000000003.52"));
    EXPECT_EQ(Modo_Leitura_Balanca(layout), ModoBalanca::PeloPeso);
    EXPECT_EQ(Peso_Pelo_Codigo_Balanca(etiqueta, layout), Decimal::fromString(u"1.250"));

    layout = { 2, 5, 0, 0, 7, 5 };
    EXPECT_EQ(Modo_Leitura_Balanca(layout), ModoBalanca::PeloValor);
    EXPECT_EQ(Valor_Pelo_Codigo_Balanca(etiqueta, layout), Decimal::fromString(u"12.50"));
    EXPECT_EQ(Modo_Leitura_Balanca({}), ModoBalanca::NaoConfigurado);
    EXPECT_TRUE(Peso_Pelo_Codigo_Balanca(QStringLiteral("212345ABCDE"), { 2, 5, 7, 5, 0, 0 }).isZero());

    EXPECT_EQ(Calcula_Qtde_Codigo_Balanca(QStringLiteral("2000000012341"), Decimal::fromString(u"24.68")),
        Decimal::fromString(u"0.5"));
    EXPECT_TRUE(Calcula_Qtde_Codigo_Balanca(QStringLiteral("2000000012341"), Decimal()).isZero());
}

TEST_F(CodigosProduto, ConsultaComPrecoPedeModoSoParaEtiquetas)
{
    AvisoLeitura aviso;
    // No scale configured: a plain barcode is read without any word about scales.
    auto dados = Consulta_Codigo_Barras(QStringLiteral("2"), {}, {}, QStringLiteral("7891234567895"), &aviso);
    EXPECT_TRUE(aviso.texto.isEmpty());
    EXPECT_EQ(dados.CodigoProduto, QStringLiteral("000000002.75"));
    EXPECT_EQ(dados.ValorTotal, Decimal::fromString(u"5.00"));
    EXPECT_EQ(dados.GrupoPreco, 1);

    configurar("Produtos-Pos_CaracCodBarra", "2");
    configurar("Produtos-QTDE_CaracCodBarra", "5");
    configurar("Produtos-Pos_CaracValBarra", "7");
    configurar("Produtos-QTDE_CaracValBarra", "5");
    dados = Consulta_Codigo_Barras(QStringLiteral("1"), {}, {}, QStringLiteral("2123450123400"), &aviso);
    EXPECT_EQ(dados.CodigoProduto, QStringLiteral("000000003.52"));
    EXPECT_EQ(dados.Quantidade, Decimal::fromString(u"0.5")) << "12,34 at 24,68";

    dados = Consulta_Codigo_Barras(QStringLiteral("1"), {}, {}, QStringLiteral("2999990123400"), &aviso);
    EXPECT_TRUE(dados.CodigoProduto.isEmpty());
    EXPECT_TRUE(aviso.texto.contains(QStringLiteral("pesável nao encontrado")));
}

TEST(CodigoBarrasNoCampo, GuardaDosCamposNumericos)
{
    const struct {
        const char* valor;
        const char* trecho; // empty: accepted
    } casos[] = {
        { "99999999999.99", "" },
        { "123456789012", "valor de 12 dígitos ou mais" },
        { "7891234567895", "inserir um Código de Barras no campo: \"Preço\"" },
    };
    for (const auto& caso : casos) {
        const QString mensagem = Mensagem_Codigo_Barras_No_Campo(
            QStringLiteral("Preço"), Decimal::fromString(QString::fromUtf8(caso.valor)));
        if (*caso.trecho == 0)
            EXPECT_TRUE(mensagem.isEmpty()) << caso.valor;
        else
            EXPECT_TRUE(mensagem.contains(QString::fromUtf8(caso.trecho))) << caso.valor << mensagem.toStdString();
    }
    EXPECT_TRUE(Texto_Codigo_Barras_No_Campo(QStringLiteral("789123456")).isEmpty());
    EXPECT_EQ(Texto_Codigo_Barras_No_Campo(QStringLiteral("7891234567")), QStringLiteral(" um Código de Barras "));
}

} // namespace
} // namespace pellurix
