/*
 * Checks the DANFE print and e-mail screen and the dialog that picks the send mode. The first is
 * built from a data object and writes each control change back to the data it exposes, so the
 * tests compare widgets and data in both directions. Removing the sender depends on a replaceable
 * authorisation function, and contingency depends on a queued reply; each is tried refused and
 * then granted.
 */
#include "email/forms/ControlesEmail.h"
#include "nfe/emission/forms/TF_NF205_Env_DANFE.h"
#include "nfe/emission/forms/TF_NF999_ModoOperacaoEnvio.h"
#include "shared/config/Configuracao.h"
#include "shared/seguranca/AutorizacaoTecnica.h"
#include "testsupport/AmbienteTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// The DANFE print and e-mail screen binds its controls to the print core; the send-mode dialog answers the
// mode chosen and asks before contingency.
namespace pellurix {
namespace {

class TelasEmissaoNFe : public BancoTeste { };

TEST_F(TelasEmissaoNFe, TelaDoDANFELigaOsControles)
{
    nfe::TelaDANFE t;
    t.enderecos = QStringLiteral("cliente@loja.test");
    t.assunto = QStringLiteral("Segue Nota Fiscal Numero: 7 - CLIENTE");
    TF_NF205_Env_DANFE tela(t);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("NF205_Env_DANFE (Imprime ou envia email do DANFE)"));
    EXPECT_EQ(tela.C_Enderecos_Email->toPlainText(), t.enderecos);
    EXPECT_EQ(tela.C_Assunto->text(), t.assunto);
    EXPECT_EQ(tela.C_Enviar->currentText(), QStringLiteral("Enviar como anexo"));
    EXPECT_EQ(tela.cb_UsarRtmDanfeTradicional->text(), QStringLiteral("Usar lay-out do DANFE tradicional"));
    // The second entry stands for sending a link, so the flag in the screen's data must turn true
    // without any save step.
    tela.C_Enviar->setCurrentIndex(1);
    tela.C_Assunto->setText(QStringLiteral("outro"));
    EXPECT_TRUE(tela.tela().enviarComoLink);
    EXPECT_EQ(tela.tela().assunto, QStringLiteral("outro"));

    nfe::TelaDANFE dce;
    // Tag 1 switches the screen to its DANFCE form, with another title and without the traditional
    // layout option.
    dce.tag = 1;
    TF_NF205_Env_DANFE outra(dce);
    // A child of a window not yet shown always reports itself invisible, so the check on the check
    // box would prove nothing without this.
    outra.show();
    EXPECT_EQ(outra.windowTitle(), QStringLiteral("F_Danfe (Imprime ou envia email do DANFCE)"));
    EXPECT_FALSE(outra.cb_UsarRtmDanfeTradicional->isVisible());
}

TEST_F(TelasEmissaoNFe, RemetenteSoEExcluidoPeloTecnico)
{
    ASSERT_TRUE(
        ConfigGrava(QStringLiteral("Geral-EmailEmpresa"), QStringLiteral("loja@loja.test"), QStringLiteral("N")));
    ASSERT_TRUE(ConfigGrava(QStringLiteral("GERAL-EMAILSMTP_NOMECONTA"), QStringLiteral("LOJA"), QStringLiteral("N")));
    TF_NF205_Env_DANFE tela { nfe::TelaDANFE {} };
    // Reads the stored setting again at each call, so the checks see what was saved and not what
    // the screen displays.
    const auto conta
        = [] { return Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Geral-EmailEmpresa"), false); };
    QStringList pedidos;
    // Refuses and records the request, so the first click must leave the account as it was.
    Define_Autorizacao_Tecnica([&](const QString& operacao) {
        pedidos << operacao;
        return false;
    });
    tela.remetente->btnExcluir->click();
    EXPECT_EQ(conta(), QStringLiteral("loja@loja.test"));
    // Asserted before first(), which needs a list that is not empty.
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_TRUE(pedidos.first().startsWith(QStringLiteral("EXCLUIR DADOS DO REMETENTE DE EMAILS ")));
    Define_Autorizacao_Tecnica([](const QString&) { return true; });
    tela.remetente->btnExcluir->click();
    // Cleared because the function is global and would go on authorising in later tests.
    Define_Autorizacao_Tecnica({});
    EXPECT_EQ(conta(), QString());
}

TEST_F(TelasEmissaoNFe, ModoDeEnvioNormalPorEnterEContingenciaPerguntada)
{
    TF_NF999_ModoOperacaoEnvio normal;
    normal.show();
    // Sent to the dialog itself, with no button clicked, so Enter alone has to choose the normal
    // mode.
    QTest::keyClick(&normal, Qt::Key_Return);
    EXPECT_EQ(normal.modo(), QStringLiteral("NORMAL"));

    TF_NF999_ModoOperacaoEnvio contingencia;
    contingencia.show();
    mensagens().responder(1); // "Não": the dialog stays
    contingencia.Btn_EnviarModoConting->click();
    // An empty mode means nothing has been decided yet, so the same dialog can be asked again.
    EXPECT_TRUE(contingencia.modo().isEmpty());
    EXPECT_TRUE(contingencia.isVisible());
    // The other reply confirms, and only then does the dialog take the contingency mode.
    mensagens().responder(2);
    contingencia.Btn_EnviarModoConting->click();
    EXPECT_EQ(contingencia.modo(), QStringLiteral("CONTINGENCIA_SCAN"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ENVIAR NF EM CONTINGÊNCIA")));
}

} // namespace
} // namespace pellurix
