/*
 * Checks what the policy of the previous family changes in two shared emission screens. The
 * send-or-preview dialog takes its title from the caller, and the DANFE screen takes its
 * recipients label and the presence of the layout box from the policy it is built with.
 */
#include "nfe/emission/forms/TF_NF205_Env_DANFE.h"
#include "nfe/emission/forms/TF_NF220_Envia_Ou_Espelho.h"
#include "nfe/legacy/ServicosEntradaLegado.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace pellurix {
namespace {

class TelasLegadasDANFE : public BancoTeste { };

// The dialog after the save carries the caller's caption; Enter still sends.
TEST_F(TelasLegadasDANFE, EscolhaComOTituloDaFamilia)
{
    QString titulo;
    // perguntar blocks until the dialog is answered, so the timer is set first and runs inside it.
    // The locals captured by reference are alive during that time.
    QTimer::singleShot(0, [&] {
        auto* dialogo = qobject_cast<TF_NF220_Envia_Ou_Espelho*>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        // The title is copied out while the dialog is still open and compared after perguntar
        // returns.
        titulo = dialogo->windowTitle();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        dialogo->previsualizarTecla(&enter);
    });
    EXPECT_EQ(TF_NF220_Envia_Ou_Espelho::perguntar(QStringLiteral("NF-e de Número 77 foi gravado com sucesso!"), true,
                  nfe::Politica_NF_Legada().tituloEscolhaEnvio),
        nfe::EscolhaEnvioNF::Enviar);
    EXPECT_EQ(titulo, QStringLiteral("F_NFW220_Envia_Ou_Espelho"));
}

// The DANFE screen opened by the previous screen: no layout box, its own text over the recipients.
TEST_F(TelasLegadasDANFE, DANFEComOsControlesDaFamilia)
{
    const auto rotulos = [](const QWidget& tela) {
        QStringList textos;
        for (const QLabel* l : tela.findChildren<QLabel*>())
            textos << l->text();
        return textos;
    };
    nfe::TelaDANFE legada;
    legada.politica = nfe::Politica_NF_Legada();
    TF_NF205_Env_DANFE telaLegada(legada);
    // These screens are never shown, so isVisible would be false for both; isHidden tells a
    // control hidden on purpose from one merely waiting for its parent.
    EXPECT_TRUE(telaLegada.cb_UsarRtmDanfeTradicional->isHidden());
    EXPECT_TRUE(rotulos(telaLegada).contains(legada.politica.danfeRotuloDestinatarios));

    TF_NF205_Env_DANFE telaAtual(nfe::TelaDANFE {});
    EXPECT_FALSE(telaAtual.cb_UsarRtmDanfeTradicional->isHidden());
    EXPECT_TRUE(rotulos(telaAtual).contains(nfe::PoliticaFamiliaNF().danfeRotuloDestinatarios));
}

} // namespace
} // namespace pellurix
