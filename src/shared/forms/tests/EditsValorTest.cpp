/*
 * Tests the helpers behind edits that hold values: the key filters, the clean-up when an edit is
 * left, the display format of TRealEdit and the masks taken from the configuration. The filters
 * answer the character to insert, or QChar(0) to drop the key. The configuration case checks the
 * defaults first and the same functions again after ConfigGrava, so its order matters.
 */
#include "shared/forms/EditsValor.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Win1252.h"
#include "shared/forms/TRealEdit.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "testsupport/AmbienteTeste.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

using ::pellurix::teste::t;
using ::pellurix::teste::d;

class Numero : public AmbienteTeste { };

TEST_F(Numero, EditsDeValorETeclas)
{
    // A typed point becomes the decimal comma. A second comma is refused, as "1,2" already has
    // one, and with false no comma is taken at all.
    EXPECT_EQ(Filtra_Tecla_Decimal(QLatin1Char('.'), t("12"), true), QLatin1Char(','));
    EXPECT_EQ(Filtra_Tecla_Decimal(QLatin1Char(','), t("1,2"), true), QChar(0));
    EXPECT_EQ(Filtra_Tecla_Decimal(QLatin1Char('a'), t("1"), false), QChar(0));
    EXPECT_EQ(Filtra_Tecla_Decimal(QLatin1Char(','), t("1"), false), QChar(0));
    // Control characters such as backspace (8) and Enter (13) must pass through the filters, or
    // the edit could not be corrected or left.
    EXPECT_EQ(Filtra_Tecla_Decimal(QChar(8), t("1"), false), QChar(8));
    EXPECT_EQ(Filtra_Tecla_Numerica(QChar(13)), QChar(13));
    EXPECT_EQ(Filtra_Tecla_Numerica(QLatin1Char('-')), QChar(0));

    QLineEdit edit;
    // The thousands point goes and the decimals are padded to two: "1.234,5" becomes "1234,50".
    // One decimal is within the limit of 6, so no message appears.
    edit.setText(t("1.234,5"));
    OnExitEditDecimaisDinamicos(6, &edit);
    EXPECT_EQ(edit.text(), t("1234,50"));
    EXPECT_TRUE(mensagens().registros().isEmpty());

    mensagens().responder(RespOK);
    edit.setText(t("2,123456"));
    OnExitEditDecimaisDinamicos(2, &edit);
    EXPECT_EQ(edit.text(), t("2,12")) << "cut, not rounded";
    EXPECT_EQ(mensagens().registros().last().titulo, t("Limite de casas decimais"));
    EXPECT_EQ(mensagens().registros().last().texto,
        t("O limite de casas decimais é de 2 casas decimais. ||O valor digitado será automaticamente formatado. "
          "Voce também pode alterar o valor do campo. "));

    // A limit of 7 is refused with an error of its own, whereas 6 was accepted above.
    mensagens().responder(RespOK);
    edit.setText(t("2,5"));
    OnExitEditDecimaisDinamicos(7, &edit);
    EXPECT_EQ(mensagens().registros().last().titulo, t("Erro de Funçao"));

    // The digit after the point in the format is the number of decimals: "1,23456" has five and
    // gives 10.5, while "7" has none and falls back to two.
    TRealEdit real;
    Ajusta_Casas_RealEdit(&real, t("1,23456"));
    EXPECT_EQ(real.DisplayFormat(), t("10.5"));
    Ajusta_Casas_RealEdit(&real, t("7"));
    EXPECT_EQ(real.DisplayFormat(), t("10.2"));
    real.setText(t("1.234,5"));
    EXPECT_EQ(real.Value(), d("1234.5"));
}

class NumeroConfig : public BancoTeste { };

// The stored value is a code, not a count of decimals: for money "2" means four places, and for
// quantities "1" means two and "2" three.
TEST_F(NumeroConfig, MascarasDaConfiguracao)
{
    EXPECT_EQ(Mascara_Moeda(), t(",##0.00"));
    EXPECT_EQ(Casas_Decimais_Moeda(), 2);
    // The document type is matched without regard to blanks or case: " os " finds the OS setting,
    // as the second round shows.
    EXPECT_EQ(Mascara_Qtde_Documento(t(" os ")), t("0"));
    EXPECT_EQ(Formato_Qtde_Documento(t("PED"), t("GRAFICO")), t("#0;(0)"));
    ASSERT_TRUE(ConfigGrava(t("Geral-Formato_Moeda_Monetaria"), t("2"), t("N")));
    ASSERT_TRUE(ConfigGrava(t("OS-FormatoQtdeOS"), t("2"), t("N")));
    ASSERT_TRUE(ConfigGrava(t("Pedido-FormatoQtdePED"), t("1"), t("N")));
    EXPECT_EQ(Mascara_Moeda(), t(",##0.0000"));
    EXPECT_EQ(Casas_Decimais_Moeda(), 4);
    EXPECT_EQ(Mascara_Qtde_Documento(t(" os ")), t("0.000"));
    EXPECT_EQ(Mascara_Qtde_Documento(t("PED")), t("0.00"));
    EXPECT_EQ(Formato_Qtde_Documento(t("OS"), t("TEXTO")), t(",0.000"));
    EXPECT_EQ(Formato_Qtde_Documento(t("PED"), t("GRAFICO")), t("#,0.00;(#,0.00)"));
    EXPECT_TRUE(Formato_Qtde_Documento(t("PED"), t("OUTRO")).isEmpty());
    ASSERT_TRUE(ConfigGrava(t("OS-FormatoQtdeOS"), t("7"), t("N")));
    EXPECT_TRUE(Formato_Qtde_Documento(t("OS"), t("TEXTO")).isEmpty()) << "an unknown code gives no format";

    // Formatting uses the mask in force at that moment. With four places set above, 1234,5 becomes
    // 1.234,5000.
    TRealEdit edit;
    edit.setText(t("1234,5"));
    EXPECT_TRUE(Formata_RealEdit_Moeda(&edit));
    EXPECT_EQ(edit.text(), t("1.234,5000"));
}

} // namespace
} // namespace pellurix
