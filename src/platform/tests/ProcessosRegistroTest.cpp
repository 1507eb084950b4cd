/*
 * Checks the process listing and matching, then the machine registry that is kept as an ini file
 * under the test's own folder. The process test looks for itself in the live list, then matches
 * names against a hand-made entry, so no second program has to run. The registry test goes through
 * absent, written, read back and unwritable in that order, each step relying on what the one
 * before left on disk.
 */
#include "platform/Processos.h"
#include "platform/Registro.h"
#include "testsupport/AmbienteTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pellurix {
namespace {

using plataforma::ProcessoEmExecucao;

TEST(Processos, ListaTrazEsteProgramaECompararIgnoraCaixaEPasta)
{
    // The canonical path has symbolic links resolved, which is the form the listing is expected to
    // give.
    const QString proprio = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const qint64 pid = QCoreApplication::applicationPid();
    bool achou = false;
    for (const ProcessoEmExecucao& p : plataforma::processosEmExecucao()) {
        if (p.pid == pid) {
            achou = true;
            EXPECT_EQ(p.caminho, proprio);
            EXPECT_EQ(p.nomeArquivo, QFileInfo(proprio).fileName());
        }
    }
    EXPECT_TRUE(achou);

    const ProcessoEmExecucao gerenciador { 1, QStringLiteral("GerenciadorContingencia"),
        QStringLiteral("/opt/pellurix/GerenciadorContingencia") };
    // The wanted name may carry ".exe" although the process has none, and case does not count. A
    // text with a folder, as in the next check, is matched too, while a mere prefix or only blanks
    // must not match.
    EXPECT_TRUE(plataforma::processoCorresponde(gerenciador, QStringLiteral("gerenciadorcontingencia.exe")));
    EXPECT_TRUE(plataforma::processoCorresponde(gerenciador, QStringLiteral("/OPT/PELLURIX/GERENCIADORCONTINGENCIA")));
    EXPECT_FALSE(plataforma::processoCorresponde(gerenciador, QStringLiteral("Gerenciador")));
    EXPECT_FALSE(plataforma::processoCorresponde(gerenciador, QStringLiteral("  ")));
}

class Registro : public AmbienteTeste { };

TEST_F(Registro, ValorGravadoELidoDeVoltaSobARaiz)
{
    const QString chave = QStringLiteral("\\Software\\Pellurix");
    EXPECT_FALSE(plataforma::lerRegistroMaquina(chave, QStringLiteral("DEBUGAR_PELLURIX")).has_value());
    ASSERT_TRUE(plataforma::gravarRegistroMaquina(chave, QStringLiteral("DEBUGAR_PELLURIX"), QStringLiteral("S")));
    EXPECT_EQ(plataforma::lerRegistroMaquina(chave, QStringLiteral("DEBUGAR_PELLURIX")), QStringLiteral("S"));
    EXPECT_FALSE(plataforma::lerRegistroMaquina(QStringLiteral("\\Software\\Outro"), QStringLiteral("DEBUGAR_PELLURIX"))
                     .has_value());
    EXPECT_TRUE(QFile::exists(pasta(QStringLiteral("Windows/Registro/HKEY_LOCAL_MACHINE.ini"))));

    // A registry that cannot be written is told, not taken as stored.
    QFile::remove(pasta(QStringLiteral("Windows/Registro/HKEY_LOCAL_MACHINE.ini")));
    // A folder now holds the file's name, so the store cannot be opened for writing; the call must
    // return false and fill in the error text.
    QDir().mkpath(pasta(QStringLiteral("Windows/Registro/HKEY_LOCAL_MACHINE.ini")));
    QString erro;
    EXPECT_FALSE(
        plataforma::gravarRegistroMaquina(chave, QStringLiteral("DEBUGAR_PELLURIX"), QStringLiteral("N"), &erro));
    EXPECT_FALSE(erro.isEmpty());
}

} // namespace
} // namespace pellurix
