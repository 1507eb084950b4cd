#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

const QString kFontes = QStringLiteral(PELLURIX_FONTES "/");

// The project's includes (outside the tests) of the files under `pasta` that name a header under one of `proibidas`.
QStringList inclusoes(const QString& pasta, const QStringList& proibidas)
{
    static const QRegularExpression inclusao(
        QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"), QRegularExpression::MultilineOption);
    QStringList achadas;
    QDirIterator it(
        kFontes + pasta, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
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
            for (const QString& proibida : proibidas)
                if (cabecalho.startsWith(proibida))
                    achadas << caminho.mid(kFontes.size()) + QStringLiteral(": ") + cabecalho;
        }
    }
    return achadas;
}

// The folders right under `pasta` ("shared/", "reports/frame/" ...), but those of `fora`.
QStringList pastas(const QString& pasta, const QStringList& fora = {})
{
    QStringList nomes;
    for (const QString& nome : QDir(kFontes + pasta).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString caminho = pasta + nome + QLatin1Char('/');
        if (!fora.contains(caminho))
            nomes << caminho;
    }
    return nomes;
}

// Dependencies point one way: every subsystem may use the shared layer and the platform, which use none; the fiscal
// document core is under the NF-e and NFS-e libraries, and those under the subsystems that issue them; each report
// topic stands on the one report frame, never on another topic. A lower layer reaches an upper one only through the
// seams the upper one fills at start: the register's core knows no sales code, the fiscal reports no NF-e emission,
// the NFS-e providers not the component that owns them.
TEST(Camadas, NenhumaInclusaoApontaParaCima)
{
    const QStringList emissores { QStringLiteral("nfce/"), QStringLiteral("nfe/"), QStringLiteral("nfse/"),
        QStringLiteral("dfe/printing/") };
    struct Caso {
        QString pasta;
        QStringList proibidas;
    };
    QList<Caso> casos {
        { QStringLiteral("platform/"), pastas(QString(), { QStringLiteral("platform/") }) },
        { QStringLiteral("shared/"), pastas(QString(), { QStringLiteral("shared/"), QStringLiteral("platform/") }) },
        { QStringLiteral("dfe/core/"),
            emissores + QStringList { QStringLiteral("dfe/nfe/"), QStringLiteral("dfe/nfse/") } },
        { QStringLiteral("dfe/nfe/"), emissores + QStringList { QStringLiteral("dfe/nfse/") } },
        { QStringLiteral("dfe/nfse/"), emissores + QStringList { QStringLiteral("dfe/nfe/") } },
        { QStringLiteral("finance/cash/"), { QStringLiteral("sales/") } },
        { QStringLiteral("reports/fiscal/"), { QStringLiteral("nfe/") } },
        { QStringLiteral("dfe/nfse/provedor/"), { QStringLiteral("dfe/nfse/componente/") } },
    };
    for (const QString& topico : pastas(QStringLiteral("reports/"), { QStringLiteral("reports/frame/") }))
        casos.append({ topico, pastas(QStringLiteral("reports/"), { QStringLiteral("reports/frame/"), topico }) });
    for (const Caso& c : casos) {
        ASSERT_FALSE(c.proibidas.isEmpty()) << c.pasta.toStdString();
        const QStringList achadas = inclusoes(c.pasta, c.proibidas);
        EXPECT_TRUE(achadas.isEmpty()) << c.pasta.toStdString() << "\n"
                                       << achadas.join(QLatin1Char('\n')).toStdString();
    }
    // The scan reads what it names: a folder it cannot read would pass in silence.
    EXPECT_FALSE(inclusoes(QStringLiteral("finance/cash"), { QStringLiteral("shared/") }).isEmpty());
    EXPECT_GE(casos.size(), 14);
}

} // namespace
} // namespace pellurix
