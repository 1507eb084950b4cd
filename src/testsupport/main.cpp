#include <QCoreApplication>
#include <gtest/gtest.h>

// The core's tests need no screen: a QCoreApplication is all they get, so a core routine that reached
// for a window would show up here.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pellurix"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELLURIX_VERSAO));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
