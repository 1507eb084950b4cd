/*
 * Runs four sales dialogs without a user and checks what each hands back. Answers are scripted
 * through entradas() or sent as hand-built key and mouse events, then the test reads the returned
 * text, the dialog's fields or the current tab.
 */
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "sales/orders/forms/TF_VenOrcFxExtras.h"
#include "sales/orders/forms/TF_VenOrcaConfirma.h"
#include "sales/orders/forms/TF_VenOrca_Extras.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVariantMap>

namespace pellurix {
namespace {

class DialogosPedido : public BancoTeste { };

// "1" answers an order, "2" a quote, Esc nothing.
TEST_F(DialogosPedido, TipoDeDocumento)
{
    // The scripted answer is a zero-based index: 1 gives ORC and 0 gives PED. Each call passes the
    // opposite type, so a dialog that merely echoed its argument would fail.
    entradas().escolher(1);
    EXPECT_EQ(TF_VenOrcaConfirma::perguntar(QStringLiteral("PED")), QStringLiteral("ORC"));
    entradas().escolher(0);
    EXPECT_EQ(TF_VenOrcaConfirma::perguntar(QStringLiteral("ORC")), QStringLiteral("PED"));
    EXPECT_EQ(entradas().registros().last().pedido.formulario, QStringLiteral("F_VenOrcaConfirma"));
    entradas().cancelar();
    EXPECT_TRUE(TF_VenOrcaConfirma::perguntar(QStringLiteral("PED")).isEmpty());
}

TEST_F(DialogosPedido, PainelDeFuncoesDevolveAPalavraDoBotao)
{
    struct Caso {
        int tecla;
        Qt::KeyboardModifiers mods;
        const char* palavra; // empty: closed with nothing
    };
    for (const Caso& c :
        { Caso { Qt::Key_2, Qt::ControlModifier, "Lucro_Documento" },
            Caso { Qt::Key_F12, Qt::ControlModifier, "Abrir_gaveta" },
            Caso { Qt::Key_N, Qt::ControlModifier, "GERENCIADOR_NFE" }, Caso { Qt::Key_Escape, Qt::NoModifier, "" } }) {
        // A new panel per case, so that a word or result left by the previous key cannot satisfy
        // the next one.
        TF_VenOrcFxExtras painel;
        painel.show();
        QKeyEvent tecla(QEvent::KeyPress, c.tecla, c.mods);
        EXPECT_TRUE(painel.previsualizarTecla(&tecla));
        EXPECT_EQ(painel.C_Retorno, QString::fromLatin1(c.palavra));
        // For Esc the word is empty, its first character is the terminator, and Rejected is
        // expected.
        EXPECT_EQ(painel.result(), *c.palavra ? QDialog::Accepted : QDialog::Rejected);
    }
}

TEST_F(DialogosPedido, VisorDosCamposExtras)
{
    TF_VenOrca_Extras visor;
    // Titles come as one text split by line, values by a key numbered from 01. The edits are
    // indexed from 0, so key 03 lands in element 2, and the absent key 02 leaves element 1 empty.
    visor.ajustar({ { QStringLiteral("M_TitulosCamposExtras_Memo_NaVenda"), QStringLiteral("Cor\r\nTamanho\r\n") },
        { QStringLiteral("C_EditCampoExtra01"), QStringLiteral("azul") },
        { QStringLiteral("C_EditCampoExtra03"), QStringLiteral("GG") } });
    EXPECT_EQ(visor.findChild<QLabel*>(QStringLiteral("LbTitulo02"))->text(), QStringLiteral("Tamanho"));
    EXPECT_EQ(visor.C_EditCampoExtra[0]->text(), QStringLiteral("AZUL"));
    EXPECT_TRUE(visor.C_EditCampoExtra[1]->text().isEmpty());
    EXPECT_EQ(visor.C_EditCampoExtra[2]->text(), QStringLiteral("GG"));
    EXPECT_TRUE(visor.C_EditCampoExtra[24]->isReadOnly());
}

// A click on a tab changes nothing; only the screen's routines move between tabs.
TEST_F(DialogosPedido, AbaNaoMudaPeloMouse)
{
    TF_Ped010_Dados_Entra tela;
    tela.show();
    QTabBar* abas = tela.TabSheet_PageControl->tabBar();
    const QPoint centro = abas->tabRect(1).center();
    QMouseEvent clique(
        QEvent::MouseButtonPress, centro, abas->mapToGlobal(centro), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Sent straight to the tab bar, at the centre of the second tab, so the press surely reaches
    // the widget under test.
    QApplication::sendEvent(abas, &clique);
    EXPECT_EQ(tela.abaAtual(), AbaPedido::Itens);
}

} // namespace
} // namespace pellurix
