#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

// The program speaks of its own visual theme, never of the third-party skin component the old system used:
// no source outside the tests names it (the activation's failure report did).
TEST(TextosPrograma, NenhumNomeiaOComponenteDeTemaDeTerceiros)
{
    const QString componente = QStringLiteral("alpha") + QStringLiteral("skin");
    QStringList nomeiam;
    QDirIterator it(QStringLiteral(PELLURIX_FONTES), { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
        QDirIterator::Subdirectories);
    int lidos = 0;
    while (it.hasNext()) {
        const QString caminho = it.next();
        if (caminho.contains(QLatin1String("/tests/")))
            continue;
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        ++lidos;
        if (QString::fromUtf8(f.readAll()).contains(componente, Qt::CaseInsensitive))
            nomeiam << caminho;
    }
    EXPECT_GT(lidos, 500);
    EXPECT_TRUE(nomeiam.isEmpty()) << nomeiam.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace pellurix
