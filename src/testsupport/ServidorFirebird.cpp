/*
 * Runs a private Firebird server for the tests out of the binaries installed on the machine.
 * iniciar() prepares a temporary root once, with its own configuration and security database, then
 * starts the process and waits until that very process answers on its port. ambiente() points the
 * server and the command-line tools at this root, and the port, the password and the root are
 * shared by the steps. When iniciar() or escritaSemEsperarDisco() returns false, the reason is in
 * m_erro.
 */
#include "testsupport/ServidorFirebird.h"

#include "testsupport/PortasTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
namespace pellurix {

namespace {
// PELLURIX_FB_SERVIDOR names another server binary (a test shows what a machine without one does).
QString servidor()
{
    return qEnvironmentVariable("PELLURIX_FB_SERVIDOR", QStringLiteral("/usr/sbin/firebird"));
}

// The installed Firebird's own root (plugins, messages, character sets), which the test's root links to.
QString raizInstalada()
{
    QStringList candidatas { QStringLiteral("/usr/lib/firebird/3.0"), QStringLiteral("/opt/firebird") };
    // Prepended, so these folders are tried before the two fixed ones. Those that hold no Firebird
    // drop out below, where the engine's plugin has to exist.
    for (const QString& multiarch : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        candidatas.prepend(QStringLiteral("/usr/lib/") + multiarch + QStringLiteral("/firebird/3.0"));
    for (const QString& raiz : candidatas) {
        if (QFileInfo::exists(raiz + QStringLiteral("/plugins/libEngine12.so")))
            return raiz;
    }
    return {};
}

QString isql()
{
    // The first one found wins; isql-fb is tried before isql, a name unixODBC also gives to a tool
    // of its own.
    for (const char* nome : { "/usr/bin/isql-fb", "/usr/bin/isql", "/opt/firebird/bin/isql" }) {
        if (QFileInfo::exists(QString::fromLatin1(nome)))
            return QString::fromLatin1(nome);
    }
    return {};
}

bool gravar(const QString& caminho, const QString& texto)
{
    // Compares sizes in UTF-8 bytes, not characters: "não" is 3 characters but 4 bytes. An empty
    // text writes 0 bytes and still succeeds, which the empty databases.conf relies on.
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && arquivo.write(texto.toUtf8()) == texto.toUtf8().size();
}
} // namespace

// Empty when the pieces iniciar() needs are there, otherwise the first one missing. fbsvcmgr is
// not among them: escritaSemEsperarDisco() looks for it itself.
QString ServidorFirebirdTeste::motivoIndisponivel()
{
    if (!QFileInfo::exists(servidor()))
        return QStringLiteral(
            "servidor Firebird não instalado (scripts/dependencias.sh --testes instala firebird3.0-server)");
    if (raizInstalada().isEmpty())
        return QStringLiteral("pasta de plugins do Firebird não encontrada");
    if (isql().isEmpty())
        return QStringLiteral("isql do Firebird não instalado (firebird3.0-utils)");
    return {};
}

bool ServidorFirebirdTeste::exigido()
{
    // "true" counts in any letter case; an unset variable, or one holding "1", gives false.
    return qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// 64 random bits in base 36 make at most 13 digits and lower-case letters, so the password fits
// between the quotes of the SQL in prepararRaiz() with nothing to escape.
ServidorFirebirdTeste::ServidorFirebirdTeste()
    : m_senha(QString::number(QRandomGenerator::system()->generate64(), 36))
{
    // Error output joins standard output, so the readAll() in iniciarNaPorta() can put both into
    // m_erro.
    m_processo.setProcessChannelMode(QProcess::MergedChannels);
}

ServidorFirebirdTeste::~ServidorFirebirdTeste()
{
    parar();
}

QString ServidorFirebirdTeste::endereco(const QString& arquivo) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(m_porta).arg(arquivo);
}

// Asks the running server's service manager to switch the database to asynchronous writes: commits
// no longer wait for the disk, at the price of a database that may be damaged if the machine goes
// down. The server must have been started.
bool ServidorFirebirdTeste::escritaSemEsperarDisco(const QString& arquivo)
{
    const QString gerente = QStringLiteral("/usr/bin/fbsvcmgr");
    if (!QFileInfo::exists(gerente)) {
        m_erro = QStringLiteral("fbsvcmgr do Firebird não instalado (firebird3.0-utils)");
        return false;
    }
    // The password by the environment, not on a command line other users' process lists show.
    QProcessEnvironment env = ambiente();
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    env.insert(QStringLiteral("ISC_PASSWORD"), m_senha);
    QProcess propriedades;
    propriedades.setProcessEnvironment(env);
    propriedades.setProcessChannelMode(QProcess::MergedChannels);
    propriedades.start(gerente,
        { QStringLiteral("127.0.0.1/%1:service_mgr").arg(m_porta), QStringLiteral("action_properties"),
            QStringLiteral("dbname"), arquivo, QStringLiteral("prp_write_mode"), QStringLiteral("prp_wm_async") });
    if (!propriedades.waitForFinished(30000) || propriedades.exitCode() != 0) {
        m_erro = QStringLiteral("escrita do banco não alterada: ") + QString::fromLocal8Bit(propriedades.readAll());
        return false;
    }
    return true;
}

QProcessEnvironment ServidorFirebirdTeste::ambiente() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), m_raiz.path());
    env.insert(QStringLiteral("FIREBIRD_LOCK"), m_raiz.filePath(QStringLiteral("trava")));
    env.insert(QStringLiteral("FIREBIRD_TMP"), m_raiz.filePath(QStringLiteral("tmp")));
    // Firebird's clients fall back on these two variables, so a login set in the developer's shell
    // would otherwise be used against the test's server.
    env.remove(QStringLiteral("ISC_USER"));
    env.remove(QStringLiteral("ISC_PASSWORD"));
    return env;
}

// The root: links to the installed plugins, messages and character sets; a configuration of its own
// (port, loopback only, its own security database); a security database made by the embedded engine
// with this server's SYSDBA password.
bool ServidorFirebirdTeste::prepararRaiz()
{
    if (!m_raiz.isValid()) {
        m_erro = QStringLiteral("pasta temporária do servidor não criada");
        return false;
    }
    const QDir raiz(m_raiz.path());
    const QString instalada = raizInstalada();
    for (const QFileInfo& item : QDir(instalada).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        // The configuration files must be real files of this root: writing through a link would
        // change the installed ones, and QFile::copy() does not replace an existing file.
        if (item.fileName().endsWith(QLatin1String(".conf")))
            continue;
        if (item.fileName() == QLatin1String("intl")) {
            // The engine refuses a character-set module reached through a link: a copy of its own.
            raiz.mkpath(QStringLiteral("intl"));
            for (const QFileInfo& modulo : QDir(item.absoluteFilePath()).entryInfoList(QDir::Files))
                QFile::copy(modulo.absoluteFilePath(), raiz.filePath(QStringLiteral("intl/") + modulo.fileName()));
            continue;
        }
        QFile::link(item.absoluteFilePath(), raiz.filePath(item.fileName()));
    }
    raiz.mkpath(QStringLiteral("trava"));
    raiz.mkpath(QStringLiteral("tmp"));
    const QString seguranca = raiz.filePath(QStringLiteral("security3.fdb"));
    // gravarPorta() goes first because it sets m_porta, checked next. Its firebird.conf must exist
    // before isql runs, since it names the security database that receives the new user.
    const bool conf = gravarPorta(portaLivre()) && gravar(raiz.filePath(QStringLiteral("databases.conf")), QString())
        && QFile::copy(instalada + QStringLiteral("/plugins.conf"), raiz.filePath(QStringLiteral("plugins.conf")));
    if (!conf || m_porta == 0) {
        m_erro = QStringLiteral("configuração do servidor não gravada");
        return false;
    }
    QProcess criacao;
    criacao.setProcessEnvironment(ambiente());
    criacao.setProcessChannelMode(QProcess::MergedChannels);
    // The database is given without a host, so isql opens it by the embedded engine and no server
    // has to run yet. The statements go through standard input, which keeps the password off the
    // command line.
    criacao.start(isql(), { QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA") });
    criacao.write(QStringLiteral("create database '%1';\ncreate user SYSDBA password '%2';\ncommit;\n")
                      .arg(seguranca, m_senha)
                      .toUtf8());
    // Ends isql's input; without this it would wait for more statements until the 30 seconds ran
    // out.
    criacao.closeWriteChannel();
    if (!criacao.waitForFinished(30000) || criacao.exitCode() != 0 || !QFileInfo::exists(seguranca)) {
        m_erro = QStringLiteral("base de segurança não criada: ") + QString::fromLocal8Bit(criacao.readAll());
        return false;
    }
    return true;
}

// A port of 0, which is how portaLivre() reports failure, is stored but no file is written, and
// the result is false.
bool ServidorFirebirdTeste::gravarPorta(int porta)
{
    m_porta = porta;
    const QDir raiz(m_raiz.path());
    return porta != 0
        && gravar(raiz.filePath(QStringLiteral("firebird.conf")),
            QStringLiteral(
                "RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2\nUdfAccess = None\n")
                .arg(m_porta)
                .arg(raiz.filePath(QStringLiteral("security3.fdb"))));
}

bool ServidorFirebirdTeste::iniciar()
{
    if (m_processo.state() != QProcess::NotRunning)
        return true;
    // Read before prepararRaiz() sets m_preparada, so it holds for all attempts of this call. A
    // later start, after parar() or matar(), keeps the root, the password and the port, and the
    // addresses already handed out remain right.
    const bool primeiraVez = !m_preparada;
    if (!m_preparada && !(m_preparada = prepararRaiz()))
        return false;
    // At most five starts, each on a new port after the first.
    for (int tentativa = 1;; ++tentativa) {
        const PartidaServidor partida = iniciarNaPorta();
        if (partida == PartidaServidor::Pronto)
            return true;
        // Only a first start moves to another port: no client knows this server's address yet.
        if (partida != PartidaServidor::PortaDeOutro || !primeiraVez || tentativa == 5)
            return false;
        // The process may still be running beside the other server, and QProcess does not start
        // again while it runs.
        parar();
        if (!gravarPorta(portaLivre())) {
            m_erro = QStringLiteral("configuração do servidor não gravada");
            return false;
        }
    }
}

PartidaServidor ServidorFirebirdTeste::iniciarNaPorta()
{
    m_processo.setProcessEnvironment(ambiente());
    m_processo.setWorkingDirectory(m_raiz.path());
    m_processo.start(servidor(), {});
    if (!m_processo.waitForStarted(3000)) {
        m_erro = m_processo.errorString();
        return PartidaServidor::Falhou;
    }
    int deOutro = 0;
    // Each round waits up to 100 ms for the process to end, so a server that stays up but silent
    // gets at least ten seconds.
    for (int i = 0; i < 100; ++i) {
        if (respondendo(m_porta)) {
            if (escutaNaPorta(m_processo.processId(), m_porta))
                return PartidaServidor::Pronto;
            // Answering, not listening itself: given a second, this server never binds the port.
            if (++deOutro == 10) {
                m_erro = QStringLiteral("a porta %1 é de outro servidor").arg(m_porta);
                return PartidaServidor::PortaDeOutro;
            }
        }
        // Serves as the pause between two probes and also notices a server that ended, without
        // sitting out the remaining rounds.
        if (m_processo.waitForFinished(100)) {
            m_erro = QStringLiteral("o servidor terminou: ") + QString::fromLocal8Bit(m_processo.readAll());
            // If the port still answers after this server ended, another one holds it and a first
            // start can move elsewhere; if not, a new port would not help.
            return respondendo(m_porta) ? PartidaServidor::PortaDeOutro : PartidaServidor::Falhou;
        }
    }
    m_erro = QStringLiteral("o servidor não respondeu na porta ") + QString::number(m_porta);
    parar();
    return PartidaServidor::Falhou;
}

// Asks the server to end, so that it can close its databases in order, and kills it if five
// seconds were not enough. Waiting here is what lets iniciar() start the process again.
void ServidorFirebirdTeste::parar()
{
    if (m_processo.state() == QProcess::NotRunning)
        return;
    m_processo.terminate();
    if (!m_processo.waitForFinished(5000)) {
        m_processo.kill();
        m_processo.waitForFinished(3000);
    }
}

// Kills at once, giving the server no chance to finish its work, as in a crash. The root and the
// port stay, so iniciar() can bring it back at the same address.
void ServidorFirebirdTeste::matar()
{
    if (m_processo.state() == QProcess::NotRunning)
        return;
    m_processo.kill();
    m_processo.waitForFinished(5000);
}

} // namespace pellurix
