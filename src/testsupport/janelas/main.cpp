#include "platform/ui/Fontes.h"
#include "shared/forms/AplicacaoPellurix.h"
#include "shared/forms/JanelasCompartilhadas.h"
#include "testsupport/janelas/AmbienteJanelas.h"

#include <QApplication>
#include <gtest/gtest.h>

// Tests that drive windows run inside the program's application object (offscreen), with the shared windows registered
// as the program does at start, and scripted input dialogs in every fixture.
int main(int argc, char** argv)
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // The program's own event dispatch: a failure inside an event is told as the program tells it.
    pellurix::AplicacaoPellurix app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellurix"));
    QApplication::setApplicationVersion(QStringLiteral(PELLURIX_VERSAO));
    pellurix::plataforma::instalarSubstituicoesFontes();
    pellurix::registrarJanelasCompartilhadas();
    pellurix::instalarEntradasNosAmbientes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
