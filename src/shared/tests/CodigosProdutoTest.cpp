/*
 * Checks how typed, scanned and weighed codes are turned into products, quantities and amounts,
 * and which inputs are refused. The database tests share a fixture that gives two existing
 * products known codes, then set the configuration entries they need before calling the lookups.
 * Scale labels are cut up by a layout of positions and lengths, given directly in one test and
 * read from the settings in another. The last test replaces the reader's dialog with a callback
 * and must remove it before ending.
 */
#include "shared/produtos/CodigosProduto.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/produtos/LeituraCodigoBarras.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {
namespace {

// The updates rely on products 000000002.75 and 000000003.52 already being in the test database.
// The barcode 212345 is the leading 2 of a scale label followed by the product part 12345, and the
// price 24.68 is twice the 12.34 printed on the label used later.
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
    // ASSERT_TRUE needs a void function and on failure leaves only this helper: the calling test
    // carries on, already marked as failed.
    void configurar(const char* chave, const char* valor)
    {
        ASSERT_TRUE(ConfigGrava(QString::fromLatin1(chave), QString::fromLatin1(valor), QStringLiteral("N")));
    }
};

TEST_F(CodigosProduto, ResolucaoDoCodigoDigitado)
{
    // With this value the lookup also tries the manufacturer's code, which the fab-9 case depends
    // on.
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
    // The pairs are position and length of the product, weight and value parts, in that order,
    // with positions counted from 1. A pair of zeros means the label lacks that part, and this is
    // what decides between reading by weight and by value.
    LayoutEtiquetaBalanca layout { 2, 5, 7, 5, 0, 0 };
    EXPECT_EQ(Produto_Pelo_Codigo_Balanca(etiqueta, layout), QStringLiteral("000000003.52"));
    EXPECT_EQ(Modo_Leitura_Balanca(layout), ModoBalanca::PeloPeso);
    EXPECT_EQ(Peso_Pelo_Codigo_Balanca(etiqueta, layout), Decimal::fromString(u"1.250"));

    // The same five digits, 01250, now stand for an amount: 12.50 instead of 1.250 kg.
    layout = { 2, 5, 0, 0, 7, 5 };
    EXPECT_EQ(Modo_Leitura_Balanca(layout), ModoBalanca::PeloValor);
    EXPECT_EQ(Valor_Pelo_Codigo_Balanca(etiqueta, layout), Decimal::fromString(u"12.50"));
    EXPECT_EQ(Modo_Leitura_Balanca({}), ModoBalanca::NaoConfigurado);
    // The weight part here is ABCDE, which is no number and so gives zero.
    EXPECT_TRUE(Peso_Pelo_Codigo_Balanca(QStringLiteral("212345ABCDE"), { 2, 5, 7, 5, 0, 0 }).isZero());

    // A part configured shorter than five characters has fewer decimals; one that is no number gives 0.
    const struct {
        int tamanho;
        const char* peso;
        const char* valor;
    } partes[] = {
        { 5, "1.250", "12.50" },
        { 4, "1.25", "12.5" },
        { 3, "1.2", "12" },
        { 2, "1", "1" },
        { 1, "0", "0" },
    };
    // The decimal point stays at a fixed place from the left, after two digits for a weight and
    // after three for a value. With length 4 the part is 0125, read as 01.25 and 012.5; with
    // length 2 it is 01, which is 1 in both.
    for (const auto& caso : partes) {
        EXPECT_EQ(Peso_Pelo_Codigo_Balanca(etiqueta, { 2, 5, 7, caso.tamanho, 0, 0 }),
            Decimal::fromString(QString::fromLatin1(caso.peso)))
            << caso.tamanho;
        EXPECT_EQ(Valor_Pelo_Codigo_Balanca(etiqueta, { 2, 5, 0, 0, 7, caso.tamanho }),
            Decimal::fromString(QString::fromLatin1(caso.valor)))
            << caso.tamanho;
    }
    // The part read is "0 25": a space inside the digits makes it no number.
    EXPECT_TRUE(Valor_Pelo_Codigo_Balanca(QStringLiteral("2123450 25"), { 2, 5, 0, 0, 7, 4 }).isZero());

    // Here the amount is 12.34, from the digits just before the last one, and 12.34 / 24.68 gives
    // 0.5. A zero price gives zero quantity instead of a division by zero.
    EXPECT_EQ(Calcula_Qtde_Codigo_Balanca(QStringLiteral("2000000012341"), Decimal::fromString(u"24.68")),
        Decimal::fromString(u"0.5"));
    EXPECT_TRUE(Calcula_Qtde_Codigo_Balanca(QStringLiteral("2000000012341"), Decimal()).isZero());
}

TEST_F(CodigosProduto, ConsultaComPrecoPedeModoSoParaEtiquetas)
{
    AvisoLeitura aviso;
    // No scale configured: a plain barcode is read without any word about scales.
    auto dados = Consulta_Codigo_Barras(QStringLiteral("2"), {}, {}, QStringLiteral("7891234567895"), &aviso);
    // This has to be checked before the scale settings below are written. The total of 5.00 is two
    // units at 2.50, a price that comes from the base data and not from SetUp.
    EXPECT_TRUE(aviso.texto.isEmpty());
    EXPECT_EQ(dados.CodigoProduto, QStringLiteral("000000002.75"));
    EXPECT_EQ(dados.ValorTotal, Decimal::fromString(u"5.00"));
    EXPECT_EQ(dados.GrupoPreco, 1);

    configurar("Produtos-Pos_CaracCodBarra", "2");
    configurar("Produtos-QTDE_CaracCodBarra", "5");
    configurar("Produtos-Pos_CaracValBarra", "7");
    configurar("Produtos-QTDE_CaracValBarra", "5");
    // The settings cut the label into product 12345 and value 01234, so the quantity comes from
    // the amount and replaces the 1 passed in.
    dados = Consulta_Codigo_Barras(QStringLiteral("1"), {}, {}, QStringLiteral("2123450123400"), &aviso);
    EXPECT_EQ(dados.CodigoProduto, QStringLiteral("000000003.52"));
    EXPECT_EQ(dados.Quantidade, Decimal::fromString(u"0.5")) << "12,34 at 24,68";

    // The product part 99999 matches nothing: the code comes back empty and the reason goes into
    // aviso.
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
        { "12345678901234567890123456789.5", "valor de 12 dígitos ou mais" }, // beyond 64 bits
    };
    // Only the integer digits count: 99999999999.99 has eleven and passes, while twelve are
    // refused. The thirteen-digit barcode gets its own message, which names the field.
    for (const auto& caso : casos) {
        const QString mensagem = Mensagem_Codigo_Barras_No_Campo(
            QStringLiteral("Preço"), Decimal::fromString(QString::fromUtf8(caso.valor)));
        if (*caso.trecho == 0)
            EXPECT_TRUE(mensagem.isEmpty()) << caso.valor;
        else
            EXPECT_TRUE(mensagem.contains(QString::fromUtf8(caso.trecho))) << caso.valor << mensagem.toStdString();
    }
    // For text the limit lies between nine characters, accepted, and ten. The result is only a
    // fragment with a space at each end, not a whole message.
    EXPECT_TRUE(Texto_Codigo_Barras_No_Campo(QStringLiteral("789123456")).isEmpty());
    EXPECT_EQ(Texto_Codigo_Barras_No_Campo(QStringLiteral("7891234567")), QStringLiteral(" um Código de Barras "));
}

TEST_F(CodigosProduto, CodigoDeServicoEProximaEtiqueta)
{
    const struct {
        const char* digitado;
        const char* esperado;
    } casos[] = {
        { "", "" },
        { "00", "" },
        { "2", "2" },
        { "02", "02" },
        { "99", "" },
        { "2A", "" },
        { "-2", "" },
        { "99999999999999999999", "" },
    };
    // A valid code comes back as typed, so 02 keeps its zero. Letters, a sign, zero, an unknown
    // code and a number too large for 64 bits all give an empty text.
    for (const auto& caso : casos)
        EXPECT_EQ(Valida_Codigo_Servico(QString::fromLatin1(caso.digitado)), QString::fromLatin1(caso.esperado))
            << caso.digitado;

    // The shipped templates are set aside: the rule is about an empty table and the greatest code.
    executarSql({ "DELETE FROM ETIQUETA_CAMPOS", "DELETE FROM ETIQUETAS" });
    EXPECT_EQ(Proximo_Codigo_Etiqueta(), 1);
    // The greater code goes in first, so the expected 8 shows that the next code follows the
    // maximum and not the last row inserted.
    executarSql({ "INSERT INTO ETIQUETAS (CODIGO, NOME) VALUES (7, 'GONDOLA')",
        "INSERT INTO ETIQUETAS (CODIGO, NOME) VALUES (3, 'PRATELEIRA')" });
    EXPECT_EQ(Proximo_Codigo_Etiqueta(), 8);
}

TEST_F(CodigosProduto, LeituraPeloDialogoDoLeitor)
{
    sessao().ConfigLocalMaq.iTipoLeitor = 1;
    sessao().ConfigLocalMaq.sPortaLeitor = QStringLiteral("COM3");
    sessao().ConfigLocalMaq.iFocoLeitor = 1;
    EXPECT_EQ(Retorna_Tipo_Leitor(), 1);
    EXPECT_EQ(Retorna_Porta_Leitor(), QStringLiteral("COM3"));
    EXPECT_EQ(Retorna_Foco_Leitor(), 1);

    // Must run before a dialog is installed below; without one the reading is simply empty.
    EXPECT_TRUE(Le_Codigo_Barras(QStringLiteral("Consultar"), true, 0, 0).isEmpty()) << "no dialog installed";

    std::optional<LeituraDoLeitor> resposta = LeituraDoLeitor { QStringLiteral("2"), QStringLiteral("7891234567895") };
    // These start with values different from those passed in the call, so the later checks prove
    // that the arguments reached the dialog.
    bool habilitada = true;
    int esquerda = 0;
    int topo = 0;
    // Captured by reference, so that resetting resposta below turns the same dialog into a
    // cancelled one.
    definirDialogoLeitor([&](bool quantidade, int x, int y) {
        habilitada = quantidade;
        esquerda = x;
        topo = y;
        return resposta;
    });
    // The answer joins quantity and barcode with a bar.
    EXPECT_EQ(Le_Codigo_Barras(QStringLiteral("Consultar"), false, 120, 80), QStringLiteral("2|7891234567895"));
    EXPECT_FALSE(habilitada);
    EXPECT_EQ(esquerda, 120);
    EXPECT_EQ(topo, 80);
    resposta.reset();
    EXPECT_TRUE(Le_Codigo_Barras(QStringLiteral("Consultar"), true, 0, 0).isEmpty()) << "cancelled";
    // The installed callback refers to local variables of this test, so it must not outlive them.
    // The checks above are non-fatal, so a failed one does not skip this step.
    definirDialogoLeitor({});
}

} // namespace
} // namespace pellurix
