/*
 * Checks small helpers used by the order screens: capitalising, digit tests, message wrapping,
 * quantity formats, product descriptions, lookups in a model and a drop-down list for a grid
 * column. Several of them depend on configuration, so the tests write a key just before the call
 * that reads it and then change it to see the other outcome.
 */
#include "shared/config/Configuracao.h"
#include "shared/data/CampoRegistro.h"
#include "shared/dialogos/Autorizacao.h"
#include "shared/forms/ListaColunaGrade.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"
#include "shared/vendas/ComplementoProduto.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>

namespace pellurix {
namespace {

using ::pellurix::teste::t;

// The small routines of the order and service-order screens.
class RotinasOS : public BancoTeste { };

TEST_F(RotinasOS, TextosQuantidadesEMensagens)
{
    // Each word keeps a capital first letter and its other letters from A to Z are lowered;
    // accented letters stay as they are and double blanks survive.
    EXPECT_EQ(Primeiras_Maiusculas(t("JOSE DA SILVA")), t("Jose Da Silva"));
    EXPECT_EQ(Primeiras_Maiusculas(t("JOÃO")), t("JoÃo")) << "only A to Z change";
    EXPECT_EQ(Primeiras_Maiusculas(t("ana  maria")), t("Ana  Maria"));
    EXPECT_TRUE(Todos_Digitos(t("07891234")));
    EXPECT_FALSE(Todos_Digitos(t("0789A")));
    // Empty text counts as all digits, so a caller that needs a number must test for emptiness
    // itself.
    EXPECT_TRUE(Todos_Digitos(QString()));

    // The phrase has 31 characters, so four copies make 124, cut to 120. That needs three lines of
    // 55, and the shorter last one must still come back 55 wide.
    const QString mensagem = QString(t("PRAZO MEDIO ACIMA DO PERMITIDO ")).repeated(4).left(120);
    const QStringList linhas = Linhas_Mensagem_Autorizacao(mensagem);
    ASSERT_EQ(linhas.size(), 3);
    for (const QString& linha : linhas) {
        EXPECT_EQ(linha.size(), 55);
        EXPECT_FALSE(linha.trimmed().endsWith(t("PERMI"))) << "cut at a blank";
    }

    // Code 1 replaces the format passed in, here "0", with ",0.00".
    ConfigGrava(t("OS-FormatoQtdeOS"), t("1"), t("N"));
    EXPECT_EQ(Formato_Qtde_Documento(t("OS"), t("TEXTO"), t("0")), t(",0.00"));
    ConfigGrava(t("OS-FormatoQtdeOS"), t("7"), t("N"));
    EXPECT_EQ(Formato_Qtde_Documento(t("OS"), t("TEXTO"), t("0")), t("0")) << "an unknown code keeps the format";
}

TEST_F(RotinasOS, ComplementoCampoDoRegistroEListaDaColuna)
{
    // The VEN_GRADE text belongs to the item through the order key 71, the item's position 2 and
    // the product code.
    executarSql({
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (71, 'PED', 'PED01-71', 1)",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE) VALUES (71, 2, '000000002.75', 1)",
        "INSERT INTO VEN_GRADE (CHAVE_TABELA, ORDEM_PRODUTO, COD_PRODUTO, DESCRICAO) VALUES (71, 2, "
        "'000000002.75', 'TAM G AZUL')",
    });
    // With the option off the call still succeeds and leaves the description alone.
    QList<ItemComplemento> semComplemento { { 2, t("000000002.75"), t("CANETA") } };
    ConfigGrava(t("Pedido-ComplementoProduto"), t("N"), t("N"));
    EXPECT_TRUE(Complementa_Descricao_Produtos(semComplemento, 71));
    EXPECT_EQ(semComplemento.first().descricao, t("CANETA"));
    ConfigGrava(t("Pedido-ComplementoProduto"), t("S"), t("N"));
    QList<ItemComplemento> itens { { 2, t("000000002.75"), t("CANETA") } };
    EXPECT_TRUE(Complementa_Descricao_Produtos(itens, 71));
    // The short text passed in is replaced by a longer product description, followed by the
    // VEN_GRADE text.
    EXPECT_EQ(itens.first().descricao, t("CANETA ESFEROGRÁFICA AZUL TAM G AZUL"));

    QStandardItemModel modelo(3, 2);
    modelo.setHorizontalHeaderLabels({ t("CODIGO"), t("LIMITE") });
    for (int i = 0; i < 3; ++i)
        modelo.setItem(i, 1, new QStandardItem(QString::number((i + 1) * 100)));
    // Records count from 1, so record 2 is the model's row 1, holding 200, and the header is
    // matched without regard to case. A record past the end or an unknown column gives an empty
    // string.
    EXPECT_EQ(Valor_Campo_Registro(modelo, t("limite"), 2), t("200"));
    EXPECT_EQ(Valor_Campo_Registro(modelo, t("LIMITE"), 4), QString());
    EXPECT_EQ(Valor_Campo_Registro(modelo, t("OUTRO"), 1), QString());

    QTableView grade;
    grade.setModel(&modelo);
    Preenche_Lista_Coluna_Grade(
        t("LIMITE"), t("select LPAD(CODIGO, 3, '0') || ' - ' || NOME from FILIAIS where CODIGO = 1"), &grade);
    QAbstractItemDelegate* delegado = grade.itemDelegateForColumn(1);
    ASSERT_NE(delegado, nullptr);
    // The editor is declared after the grid and so destroyed before it, which keeps its parent
    // from deleting it a second time.
    std::unique_ptr<QWidget> editor(delegado->createEditor(&grade, {}, modelo.index(0, 1)));
    auto* lista = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->count(), 1);
    EXPECT_TRUE(lista->itemText(0).startsWith(t("001 - ")));
    // The list is attached to the named column alone; column 0 has no delegate of its own.
    EXPECT_EQ(grade.itemDelegateForColumn(0), nullptr);
}

} // namespace
} // namespace pellurix
