#include "config/CamposConfig.h"

#include <gtest/gtest.h>

namespace pellurix {
namespace {

// The settings screen numbers the fiscal printer's port as the fiscal-printer routines read it: a stored
// 9 is LPT1 and 10 LPT2, as before; COM9 has a code of its own and is never stored as LPT1's.
TEST(PortaEcf, MesmaNumeracaoDaTelaEDasRotinas)
{
    CampoConfig porta;
    for (const CampoConfig& c : Campos_Ini_Ecf()) {
        if (c.chave == QLatin1String("Imp_Fiscal-Porta"))
            porta = c;
    }
    ASSERT_EQ(porta.chave, QStringLiteral("Imp_Fiscal-Porta"));
    const struct {
        const char* armazenado;
        const char* mostrado;
    } casos[] = { { "0", "Nenhuma" }, { "1", "COM1" }, { "8", "COM8" }, { "9", "LPT1" }, { "10", "LPT2" },
        { "12", "COM9" }, { "11", "Nenhuma" }, { "", "Nenhuma" } };
    const ValoresTela tela;
    for (const auto& c : casos) {
        const int item = Ler_Codigo(QString::fromLatin1(c.armazenado), porta).toInt();
        ASSERT_GE(item, 0);
        EXPECT_EQ(porta.itens.value(item), QString::fromLatin1(c.mostrado)) << c.armazenado;
        // What the screen shows is stored back as it was (an unknown value becomes "0").
        const QString gravado = Gravar_Codigo(QString::number(item), porta, tela);
        EXPECT_EQ(gravado, QString::fromLatin1(item == 0 ? "0" : c.armazenado)) << c.armazenado;
    }
}

} // namespace
} // namespace pellurix
