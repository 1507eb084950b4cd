/*
 * Shows a window, requests activation and waits up to Qt Test's default timeout.
 */
#include "testsupport/janelas/JanelaAtiva.h"

#include <QTest>
#include <QWidget>

namespace pellurix {

bool mostrarAtiva(QWidget& janela)
{
    janela.show();
    janela.activateWindow();
    return QTest::qWaitForWindowActive(&janela);
}

} // namespace pellurix
