#include "platform/Fontes.h"
#include "shared/core/Decimal.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test runs inside a QApplication (offscreen), so forms and the message box can be driven.
int main(int argc, char** argv)
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellurix"));
    QApplication::setApplicationVersion(QStringLiteral(PELLURIX_VERSAO));
    pellurix::plataforma::instalarSubstituicoesFontes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
