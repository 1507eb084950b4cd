/*
 * Drives the preferred-printer dialog against a workstation with two fixed printers and checks
 * what confirming leaves behind. A choice has to show up in three places: the GERAL section of the
 * machine INI, the shared in-memory printer state and the dialog's own labels. The fixture
 * installs the printer source and empties the shared state before each test builds its dialog,
 * then undoes both.
 */
#include "config/forms/TF_ImpressPreferencial.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/ini/ArquivoIni.h"
#include "testsupport/AmbienteTeste.h"

#include <QComboBox>
#include <QLabel>

namespace pellurix {
namespace {

class ImpressorasDaEstacao : public FonteImpressoras {
public:
    // The order matters: the tests choose by index, so 0 must be HP LASER and 1 must be EPSON LX.
    QStringList nomes() const override { return { QStringLiteral("HP LASER"), QStringLiteral("EPSON LX") }; }
    QString padrao() const override { return QStringLiteral("HP LASER"); }
};

class ImpressoraPreferencial : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        definirFonteImpressoras(std::make_unique<ImpressorasDaEstacao>());
        // The state outlives a test, so a printer left by an earlier one could satisfy the checks
        // below.
        impressorasEmUso() = {};
    }
    void TearDown() override
    {
        impressorasEmUso() = {};
        definirFonteImpressoras(nullptr);
        AmbienteTeste::TearDown();
    }
    static QString gravada(const QString& chave)
    {
        return Le_Config_Ini(Arquivo_Ini_Maquina_Local(), QStringLiteral("GERAL"), chave);
    }
    // Rebuilds the whole message, INI path included, so comparing with it also checks which file
    // the user is told about.
    static QString aviso(const char* tipo, const char* nome)
    {
        return QString::fromLatin1(tipo) + QString::fromLatin1(nome) + QStringLiteral(" configurada com sucesso em: ")
            + Arquivo_Ini_Maquina_Local() + QLatin1Char('!');
    }
};

TEST_F(ImpressoraPreferencial, ConfirmarGravaCadaImpressoraEscolhidaEAvisaUmaAUma)
{
    TF_ImpressPreferencial tela;
    tela.C_Impressora->setCurrentIndex(0);
    tela.C_ImpressoraMatricial->setCurrentIndex(1);
    // One reply for each expected message box, queued first because the click raises both.
    mensagens().responder({ RespOK, RespOK });
    tela.BtnConfirmarClick();

    ASSERT_EQ(mensagens().registros().size(), 2);
    EXPECT_EQ(mensagens().registros()[0].texto, aviso("Impressora preferencial: ", "HP LASER"));
    EXPECT_EQ(mensagens().registros()[1].texto, aviso("Impressora Matricial preferencial: ", "EPSON LX"));
    EXPECT_EQ(mensagens().registros()[1].titulo, QStringLiteral("Configuração do Sistema"));
    EXPECT_EQ(gravada(kGraficaPreferencial), QStringLiteral("HP LASER"));
    EXPECT_EQ(gravada(kMatricialPreferencial), QStringLiteral("EPSON LX"));
    EXPECT_EQ(impressorasEmUso().sImpressoraGraficaPreferencial, QStringLiteral("HP LASER"));
    EXPECT_EQ(impressorasEmUso().sImpressoraMatricialPreferencial, QStringLiteral("EPSON LX"));
    EXPECT_EQ(tela.lblImpressoraAtual->text(), QStringLiteral("HP LASER"));
    EXPECT_EQ(tela.lblImpressoraMatricialAtual->text(), QStringLiteral("EPSON LX"));
    EXPECT_EQ(tela.result(), QDialog::Accepted);
}

TEST_F(ImpressoraPreferencial, UmaListaSemEscolhaNaoTocaNaSuaImpressora)
{
    TF_ImpressPreferencial tela;
    // Index -1 is Qt's "nothing selected", so only the second list holds a choice.
    tela.C_Impressora->setCurrentIndex(-1);
    tela.C_ImpressoraMatricial->setCurrentIndex(1);
    mensagens().responder(RespOK);
    tela.BtnConfirmarClick();

    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].texto, aviso("Impressora Matricial preferencial: ", "EPSON LX"));
    EXPECT_TRUE(gravada(kGraficaPreferencial).isEmpty());
    EXPECT_TRUE(impressorasEmUso().sImpressoraGraficaPreferencial.isEmpty());
    EXPECT_EQ(gravada(kMatricialPreferencial), QStringLiteral("EPSON LX"));
    EXPECT_EQ(tela.result(), QDialog::Accepted);
}

} // namespace
} // namespace pellurix
