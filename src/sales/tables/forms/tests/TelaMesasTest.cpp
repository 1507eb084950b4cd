#include "sales/tables/AberturaMesa.h"
#include "sales/tables/forms/TF_Ped020_Mesa.h"
#include "shared/config/Configuracao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/AmbienteTeste.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace pellurix {
namespace {

class TelaMesas : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({
            "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, CODIGO_GRUPO, DESATIVADO) VALUES ('X', 'PRATO X', 'UN', 1, "
            "'N')",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (201, 'X', 1, 45.9)",
        });
        ASSERT_TRUE(ConfigGrava(QStringLiteral("PEDIDO-NUMEROMESAS"), QStringLiteral("5"), QStringLiteral("N")));
        ASSERT_TRUE(Abre_Mesa({ QStringLiteral("2"), QStringLiteral("1") }, 1));
        ASSERT_TRUE(Abre_Mesa({ QStringLiteral("5"), QStringLiteral("1") }, 1));
    }
};

// The map in its colours, a click on an occupied table, an item typed with the keyboard.
TEST_F(TelaMesas, MapaCliqueEItemDigitado)
{
    TF_Ped020_Mesa tela;
    tela.show();
    tela.BtnAtualizarClick();
    QTableWidget* mapa = tela.DBGridConsultar;
    ASSERT_EQ(mapa->rowCount(), 5);
    QStringList linhas;
    for (int i = 0; i < 5; ++i)
        linhas << mapa->item(i, 2)->text() + QLatin1Char(' ') + mapa->item(i, 0)->text() + QLatin1Char(' ')
                + mapa->item(i, 1)->text() + QLatin1Char(' ') + mapa->item(i, 3)->text()
                + (mapa->item(i, 0)->foreground().color() == QColor(Qt::red) ? QStringLiteral(" vermelha")
                                                                             : QStringLiteral(" verde"));
    EXPECT_EQ(linhas,
        QStringList({ QStringLiteral("01 ------ -------- --- verde"), QStringLiteral("02 1 --/--/-- 0,00 vermelha"),
            QStringLiteral("03 ------ -------- --- verde"), QStringLiteral("04 ------ -------- --- verde"),
            QStringLiteral("05 2 --/--/-- 0,00 vermelha") }));

    // F9 before a table was clicked: told to click one first.
    mensagens().responder(RespOK);
    QTest::keyClick(&tela, Qt::Key_F9);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Para excluir ítens, você tem que primeiro clicar")));

    mapa->setCurrentCell(1, 0);
    emit mapa->cellClicked(1, 0);
    EXPECT_EQ(tela.MODO->text(), QStringLiteral("ALTERANDO"));
    EXPECT_EQ(tela.C_MesaDisplay->text(), QStringLiteral("02"));

    QTest::keyClicks(tela.C_CodigoItem, QStringLiteral("x"));
    QTest::keyClick(tela.C_CodigoItem, Qt::Key_Return);
    EXPECT_EQ(tela.C_quantidade_Item->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.C_Valor_Unitario_Item->text(), QStringLiteral("45,90"));
    QTest::keyClick(tela.C_quantidade_Item, Qt::Key_Return);
    QTest::keyClick(tela.C_Valor_Unitario_Item, Qt::Key_Return);
    ASSERT_EQ(tela.Grid_Itens->rowCount(), 1);
    EXPECT_EQ(tela.Grid_Itens->item(0, 0)->text(), QStringLiteral("001"));
    EXPECT_EQ(tela.Grid_Itens->item(0, 6)->text(), QStringLiteral("45,90"));
    EXPECT_EQ(mapa->item(1, 3)->text(), QStringLiteral("45,90"));
    EXPECT_TRUE(tela.C_CodigoItem->text().isEmpty());
}

} // namespace
} // namespace pellurix
