#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

// A virtual screen of the test on a display Xvfb picks itself, stopped by its own process id.
class TelaVirtual {
public:
    TelaVirtual()
    {
        m_xvfb.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24") });
        if (m_xvfb.waitForStarted(5000) && m_xvfb.waitForReadyRead(10000))
            m_tela = QLatin1Char(':') + QString::fromLatin1(m_xvfb.readLine().trimmed());
    }
    ~TelaVirtual()
    {
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(5000))
            m_xvfb.kill();
        m_xvfb.waitForFinished(3000);
    }
    const QString& tela() const { return m_tela; }

private:
    QProcess m_xvfb;
    QString m_tela;
};

bool esperar(const std::function<bool()>& condicao, int milissegundos)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao()) {
        if (relogio.elapsed() > milissegundos)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// The desktop session ends while the program is connected and waiting for the user: it ends by itself
// with 0, lets its single-instance lock go and leaves the database as a clean close does.
TEST(Sinais, SigtermEncerraEmOrdem)
{
    TelaVirtual xvfb;
    ASSERT_FALSE(xvfb.tela().isEmpty()) << "Xvfb não iniciou (scripts/dependencias.sh --testes instala xvfb)";
    QTemporaryDir instalacao;
    QTemporaryDir execucao; // the user's runtime folder of this run (owner-only, as QTemporaryDir makes it)
    ASSERT_TRUE(instalacao.isValid() && execucao.isValid());

    for (int sinal : { SIGTERM, SIGINT }) {
        QProcess programa;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), xvfb.tela());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("PELLURIX_HOME"), instalacao.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), execucao.path());
        programa.setProcessEnvironment(env);
        programa.setProcessChannelMode(QProcess::MergedChannels);
        programa.start(QStringLiteral(PELLURIX_PROGRAMA), {});
        ASSERT_TRUE(programa.waitForStarted(5000));

        // The lock is taken together with the connection to the database.
        const QDir pasta(execucao.path());
        const auto travado
            = [&] { return !pasta.entryList({ QStringLiteral("Quorvane.exe-*.lock") }, QDir::Files).isEmpty(); };
        ASSERT_TRUE(esperar(travado, 60000)) << programa.readAll().toStdString();
        ASSERT_EQ(programa.state(), QProcess::Running) << programa.readAll().toStdString();
        QThread::msleep(500); // well into the dialogs that follow the connection
        ::kill(pid_t(programa.processId()), sinal);

        EXPECT_TRUE(programa.waitForFinished(10000)) << "sinal " << sinal;
        if (programa.state() != QProcess::NotRunning) {
            programa.kill();
            programa.waitForFinished(3000);
        }
        EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit) << programa.readAll().toStdString();
        EXPECT_EQ(programa.exitCode(), 0) << programa.readAll().toStdString();
        EXPECT_FALSE(travado()) << "the single-instance lock is released";
    }

    const QString banco = instalacao.filePath(QStringLiteral("Banco/ZozePellurixDemo.DLL"));
    ASSERT_TRUE(QFileInfo::exists(banco));
    // The new installation validates its documents with the schemas it got from the project.
    for (const char* esquema : { "nfe_v4.00.xsd", "leiauteNFe_v4.00.xsd", "tiposBasico_v4.00.xsd",
             "xmldsig-core-schema_v1.01.xsd", "envEvento_v1.00.xsd", "ISSNet/2.04/nfse.xsd",
             "ISSNet/2.04/xmldsig-core-schema20020212.xsd" })
        EXPECT_TRUE(QFileInfo::exists(instalacao.filePath(QStringLiteral("Schemas/") + QLatin1String(esquema))))
            << esquema;
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"),
        { QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), banco });
    ASSERT_TRUE(gfix.waitForFinished(60000));
    const QByteArray saida = gfix.readAll();
    EXPECT_EQ(gfix.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.trimmed().isEmpty()) << saida.toStdString();
}

} // namespace
} // namespace pellurix
