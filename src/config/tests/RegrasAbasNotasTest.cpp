/*
 * Drives the settings form as a user would and checks what its invoice-tab rules do to boxes and
 * fields. A test builds and loads the form, prepares the answers that dialogs or choosers will
 * give, acts on controls found by object name and reads their state back. Answers must be in place
 * before the click that needs them, because the form reacts inside click(). The technician hook is
 * shared beyond one form, so the fixture clears it after the test.
 */
#include "config/forms/TF_ConfigPrincipal.h"
#include "config/tests/ConfiguracaoTeste.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/seguranca/AutorizacaoTecnica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QDir>
#include <QTest>
#include <QToolButton>

// The rules of the invoice tabs as the user meets them on the screen.
namespace pellurix {
namespace {

class RegrasAbasNotas : public ConfiguracaoTeste {
protected:
    void TearDown() override
    {
        // The installed lambda captures a list local to the test body, so it is dropped here
        // before anything can call it with that list gone.
        Define_Autorizacao_Tecnica({});
        ConfiguracaoTeste::TearDown();
    }
    template <class T> static T* de(TF_ConfigPrincipal& tela, const char* nome)
    {
        // Gives null when the name is unknown or the control is not a T, so T must match the class
        // the form really uses.
        return qobject_cast<T*>(tela.controle(QString::fromLatin1(nome)));
    }
};

TEST_F(RegrasAbasNotas, ConfirmacoesDaContingenciaETecnicoRecusado)
{
    TF_ConfigPrincipal tela;
    tela.carregar();
    mensagens().limpar();
    // Unticking the automatic control or the two copies is confirmed; "Não" ticks the box again.
    for (const char* nome : { "chkUsaControleContingencia", "chkViasContingencia" }) {
        SCOPED_TRACE(nome);
        QCheckBox* caixa = de<QCheckBox>(tela, nome);
        caixa->setChecked(true);
        mensagens().responder(RespNao);
        // click() flips the box before the rule asks: with "Não" it goes ticked, unticked, ticked,
        // which leaves it ready for the second click with "Sim".
        caixa->click();
        EXPECT_TRUE(caixa->isChecked());
        mensagens().responder(RespSim);
        caixa->click();
        EXPECT_FALSE(caixa->isChecked());
    }
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Controle de Contingência")));
    // Consulting before sending is not offered yet.
    QCheckBox* consultar = de<QCheckBox>(tela, "C_Consultar_Antes_Envio");
    mensagens().responder(RespOK);
    consultar->click();
    EXPECT_FALSE(consultar->isChecked());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Configuração em Desenvolvimento.")));

    // The ISS switches need the technician: refused, the box goes back.
    QStringList pedidos;
    Define_Autorizacao_Tecnica([&pedidos](const QString& operacao) {
        pedidos << operacao;
        return false;
    });
    QCheckBox* iss = de<QCheckBox>(tela, "cbValorISSZerado");
    const bool antes = iss->isChecked();
    iss->click();
    EXPECT_EQ(iss->isChecked(), antes);
    // One request, not two: putting the box back must not ask the technician again.
    EXPECT_EQ(pedidos.size(), 1);

    // Emitting directly leaves no options screen.
    QCheckBox* opcoes = de<QCheckBox>(tela, "cbOpcoesExtras");
    // Ticked first, so that the later false shows the rule cleared it. setChecked emits toggled
    // but not clicked, so the rule has to follow the state and not the mouse.
    opcoes->setChecked(true);
    de<QCheckBox>(tela, "rgEmissaoDireta")->setChecked(true);
    EXPECT_FALSE(opcoes->isChecked());
    EXPECT_FALSE(opcoes->isEnabled());
    de<QCheckBox>(tela, "rgEmissaoDireta")->setChecked(false);
    EXPECT_TRUE(opcoes->isEnabled());

    // Digits only where the tab asks; the complementary text refuses ";".
    QLineEdit* serie = de<QLineEdit>(tela, "edSerieNFSe");
    serie->clear();
    QTest::keyClicks(serie, QStringLiteral("1a2"));
    EXPECT_EQ(serie->text(), QStringLiteral("12"));
    QPlainTextEdit* memo = de<QPlainTextEdit>(tela, "memoInfo");
    memo->clear();
    QTest::keyClicks(memo, QStringLiteral("A;B"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("AB"));
    // Text inserted in code sends no key press, so the filter has to cover that route too; the
    // cursor stands after "AB", hence "ABCD".
    memo->insertPlainText(QStringLiteral("C;D"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("ABCD"));
}

TEST_F(RegrasAbasNotas, EscolhaDoLogoEDasPastasCanceladaDeixaOCampo)
{
    TF_ConfigPrincipal tela;
    tela.carregar();
    // Consumed in click order: a real folder first, then an empty string, which stands for a
    // cancelled chooser.
    QStringList respostas { pasta(QStringLiteral("Envia")), QString() };
    QStringList iniciais;
    tela.regrasNotas().escolherPasta = [&](const QString& inicial) {
        iniciais << inicial;
        return respostas.takeFirst();
    };
    tela.regrasNotas().escolherArquivoLogo = [](const QString&) { return QString(); };
    QDir().mkpath(pasta(QStringLiteral("Envia")));
    QLineEdit* envia = de<QLineEdit>(tela, "C_Pasta_Envia_Manager");
    QLineEdit* retorno = de<QLineEdit>(tela, "C_Pasta_Envia_Manager_Retorno");
    retorno->setText(QStringLiteral("ANTIGA"));
    tela.findChild<QToolButton*>(QStringLiteral("btnC_Pasta_Envia_Manager"))->click();
    EXPECT_EQ(QDir::fromNativeSeparators(envia->text()), pasta(QStringLiteral("Envia")));
    // The next chooser starts where the last one ended; cancelled, the field keeps its text.
    tela.findChild<QToolButton*>(QStringLiteral("btnC_Pasta_Envia_Manager_Retorno"))->click();
    EXPECT_EQ(iniciais.last(), pasta(QStringLiteral("Envia")));
    EXPECT_EQ(retorno->text(), QStringLiteral("ANTIGA"));
    QLineEdit* logo = de<QLineEdit>(tela, "C_LogoMarca");
    logo->setText(QStringLiteral("logo.bmp"));
    tela.findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->click();
    EXPECT_EQ(logo->text(), QStringLiteral("logo.bmp"));
}

} // namespace
} // namespace pellurix
