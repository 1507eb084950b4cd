#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

// The project's includes (outside the tests) of the files under `pasta` that name a header under `proibida`.
QStringList inclusoes(const QString& pasta, const QString& proibida)
{
    static const QRegularExpression inclusao(
        QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"), QRegularExpression::MultilineOption);
    QStringList achadas;
    QDirIterator it(QStringLiteral(PELLURIX_FONTES "/") + pasta, { QStringLiteral("*.cpp"), QStringLiteral("*.h") },
        QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        if (caminho.contains(QLatin1String("/tests/")))
            continue;
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << caminho.toStdString();
            continue;
        }
        for (auto m = inclusao.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();) {
            const QString cabecalho = m.next().captured(1);
            if (cabecalho.startsWith(proibida))
                achadas << caminho + QStringLiteral(": ") + cabecalho;
        }
    }
    return achadas;
}

// A lower layer reaches an upper one only through the seams the upper one fills at start: the register's core knows
// no sales code, the fiscal reports no NF-e emission, the NFS-e providers not the component that owns them.
TEST(Camadas, NenhumaInclusaoApontaParaCima)
{
    const struct {
        const char* pasta;
        const char* proibida;
    } casos[] = {
        { "finance/cash", "sales/" },
        { "reports/fiscal", "nfe/" },
        { "dfe/nfse/provedor", "dfe/nfse/componente/" },
    };
    for (const auto& c : casos) {
        const QStringList achadas = inclusoes(QString::fromLatin1(c.pasta), QString::fromLatin1(c.proibida));
        EXPECT_TRUE(achadas.isEmpty()) << c.pasta << " -> " << c.proibida << "\n"
                                       << achadas.join(QLatin1Char('\n')).toStdString();
    }
    // The scan reads what it names: a folder it cannot read would pass in silence.
    EXPECT_FALSE(inclusoes(QStringLiteral("finance/cash"), QStringLiteral("shared/")).isEmpty());
}

} // namespace
} // namespace pellurix
