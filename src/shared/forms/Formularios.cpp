/*
 * Shows forms, settles their place and size, finds the program's windows by title and measures the
 * virtual screen. Abre_Formulario in the header drives the first part: a new form is moved to the
 * top, then shown, then given its fixed size. The title searches see only this program's visible
 * top-level windows.
 */
#include "shared/forms/Formularios.h"

#include "platform/Caminhos.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

namespace pellurix {

namespace detalhe {
void posicionarNoTopo(QWidget* formulario)
{
    formulario->move(formulario->x(), 0);
}

void mostrarFormulario(QWidget* formulario, bool modal)
{
    if (!formulario)
        return;
    if (modal) {
        if (auto* dialogo = qobject_cast<QDialog*>(formulario)) {
            // exec returns only once the dialog has closed, and a dialog that deletes itself on
            // close is gone by then, so nothing here touches it afterwards.
            dialogo->exec();
            return;
        }
        formulario->setWindowModality(Qt::ApplicationModal);
    }
    formulario->show();
    formulario->raise();
    formulario->activateWindow();
}
} // namespace detalhe

bool EventoPadrao_FormCreate(QWidget* formulario)
{
    // Equal minimum and maximum sizes mean the size is already fixed, so a second call changes
    // nothing; a widget inside another window is left resizable.
    if (formulario && formulario->isWindow() && formulario->minimumSize() != formulario->maximumSize())
        formulario->setFixedSize(formulario->size());
    return true;
}

bool Existe_Janela(const QString& titulo)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == titulo)
            return true;
    }
    return false;
}

bool Ativar_Janela_Sistema(const QString& titulo)
{
    // Remote mode answers first, so there even an empty title gives false without a message.
    if (sessao().sInstalacaoRemota == QLatin1String("OK"))
        return false;
    if (titulo.isEmpty()) {
        ShowMessage(QStringLiteral("Erro de lógica, nao foi possível usar a funcao Ativar_Janela_Sistema(), pois o "
                                   "parametro oNomeJanela foi passado vazio MSG-201411272021"));
        return false;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == titulo) {
            w->raise();
            w->activateWindow();
            return true;
        }
    }
    return false;
}

int Largura_Tela_Virtual()
{
    QScreen* tela = QGuiApplication::primaryScreen();
    return tela ? tela->virtualGeometry().width() : 0;
}

int Altura_Tela_Virtual()
{
    QScreen* tela = QGuiApplication::primaryScreen();
    return tela ? tela->virtualGeometry().height() : 0;
}

bool Usa_ToolBar_Dinamico()
{
    // The virtual screen spans all monitors: two of 1024 x 768 side by side are 2048 wide and give
    // false.
    return QFile::exists(plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("ToolBarDinamico.sim")))
        && Largura_Tela_Virtual() == 1024 && Altura_Tela_Virtual() == 768;
}

} // namespace pellurix
