/*
 * Exercises the price readjustment screen with clicks and function keys: it switches scope, picks
 * a product, sets a percentage and confirms. The stored rate and the only price row are written
 * before the screen is built, and the final price is read back from the database.
 */
#include "registry/products/forms/TF_ProReaj.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

namespace pellurix {
namespace {

class TelaReajuste : public BancoTeste { };

// The currency scope shows the stored rate; a product's prices readjusted by F12 close the screen.
TEST_F(TelaReajuste, ReajustePorProdutoPelaTela)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-MoedaExterna"), QStringLiteral("5,00"), QStringLiteral("N")));
    executarSql({ "DELETE FROM PCO_PROD",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, FILIAL, PRECO_VENDA) VALUES (1, '000000001.98', "
        "1, 1, "
        "12.34)" });
    TF_ProReaj tela;
    EXPECT_FALSE(tela.GB_Codigo->isEnabled());
    // Button 5 selects the currency scope, which puts the stored 5,00 in the percentage field with
    // three decimals. Button 4 selects the product scope, which enables the code box.
    tela.ReajustePor->button(5)->click();
    EXPECT_EQ(tela.RealEdit_Percentual->text(), QStringLiteral("5,000"));
    tela.ReajustePor->button(4)->click();
    EXPECT_TRUE(tela.GB_Codigo->isEnabled());
    tela.C_Codigo->setText(QStringLiteral("000000001.98"));
    tela.C_CodigoExit();
    EXPECT_FALSE(tela.C_Nome->text().isEmpty());
    QTest::keyClick(tela.RealEdit_Percentual, Qt::Key_F4);
    EXPECT_TRUE(tela.CheckVenda->isChecked());
    tela.RealEdit_Percentual->setText(QStringLiteral("10"));
    // Confirming with F12 takes two replies, a yes and then an OK, used in that order.
    mensagens().responder({ RespSim, RespOK });
    QTest::keyClick(tela.RealEdit_Percentual, Qt::Key_F12);
    EXPECT_EQ(tela.result(), QDialog::Accepted);
    // 12.34 raised by 10% is 13.574, stored as 13.57.
    EXPECT_EQ(
        Consulta_Valor_SQL(QStringLiteral("SELECT PRECO_VENDA FROM PCO_PROD")).toString(), QStringLiteral("13.57"));
}

} // namespace
} // namespace pellurix
