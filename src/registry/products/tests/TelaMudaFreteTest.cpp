/*
 * Checks the freight change screen from its opening ranges to the repriced row in the database.
 * The single price row is prepared before the screen is built.
 */
#include "registry/products/forms/TF_MudaFrete.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"

#include <QLineEdit>

namespace pellurix {
namespace {

class TelaMudaFrete : public BancoTeste { };

// The ranges open on the lowest and highest codes; Confirm reprices the rows of the ranges.
TEST_F(TelaMudaFrete, FaixasEConfirmacao)
{
    // Emptying PCO_PROD first leaves one price row, so the final SELECT needs no WHERE.
    executarSql({ "DELETE FROM PCO_PROD",
        "UPDATE PRODUTOS SET PCO_COMPRA = 10, PCO_COMPRA_DOLAR = 0 WHERE CODIGO = '000000002.75'",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA, PERC_A_LUCRAR) VALUES (1, "
        "'000000002.75', 1, 1, 50)" });
    TF_MudaFrete tela;
    EXPECT_EQ(tela.C_Grupo->text(), Consulta_Valor_SQL(QStringLiteral("SELECT MIN(CODIGO) FROM GR_PROD")).toString());
    EXPECT_EQ(
        tela.C_ForFinal->text(), Consulta_Valor_SQL(QStringLiteral("SELECT MAX(CODIGO) FROM FORNECE")).toString());
    tela.C_Frete->setText(QStringLiteral("10"));
    tela.BtnGravarClick();
    // Purchase price 10 plus 10% freight gives 11, and the 50% profit on top gives 16.50; the
    // percentages compound rather than add up.
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT PRECO_VENDA || '|' || PERC_FRETE FROM PCO_PROD")).toString(),
        QStringLiteral("16.50000000|10.0000"));
}

} // namespace
} // namespace pellurix
