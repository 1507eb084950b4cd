/*
 * Brings one visible window forward, restoring it if minimized, and lets Qt flag it when the
 * system refuses activation.
 */
#include "app/JanelaEmFrente.h"

#include <QApplication>
#include <QWidget>

namespace pellurix {

void trazerParaFrente(QWidget* principal)
{
    QWidget* janela = principal && principal->isVisible() ? principal : QApplication::activeModalWidget();
    if (!janela) {
        // No break here: of several visible top-level windows, the last one listed wins.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                janela = w;
        }
    }
    if (!janela || !janela->isVisible())
        return;
    if (janela->isMinimized())
        janela->showNormal();
    janela->raise();
    janela->activateWindow();
    QApplication::alert(janela);
}

} // namespace pellurix
