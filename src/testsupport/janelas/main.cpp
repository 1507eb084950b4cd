#include "platform/ui/Fontes.h"
#include "shared/ui/JanelasCompartilhadas.h"
#include "testsupport/janelas/AmbienteJanelas.h"

#include <QApplication>
#include <gtest/gtest.h>

// Tests that drive windows run inside a QApplication (offscreen), with the shared windows registered
// as the program does at start, and scripted input dialogs in every fixture.
int main(int argc, char** argv)
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellurix"));
    QApplication::setApplicationVersion(QStringLiteral(PELLURIX_VERSAO));
    pellurix::plataforma::instalarSubstituicoesFontes();
    pellurix::registrarJanelasCompartilhadas();
    pellurix::instalarEntradasNosAmbientes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
