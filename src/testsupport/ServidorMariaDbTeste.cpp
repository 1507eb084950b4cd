/*
 * Runs a private mariadbd for the tests and drives it with the command-line programs. The first
 * iniciar() makes the certificates and the data folder under m_raiz, starts the server through
 * iniciarNaPorta() and loads the web base scripts; after that, a start reuses the same data and
 * port. Administrator SQL goes through rodar(), which runs the mariadb client as root over the
 * server's own socket, while config() and escreverConfigMySQL() give the TCP address and the
 * ordinary user. Those two read m_porta, which is 0 until the first iniciar(). The steps share
 * m_erro, which is not cleared on success, so read it just after a call that failed.
 */
#include "testsupport/ServidorMariaDbTeste.h"

#include "shared/data/DadosCad.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/seguranca/Cifra.h"
#include "testsupport/CertificadosLoopback.h"
#include "testsupport/PortasTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>
#include <unistd.h>

namespace pellurix {

namespace {
const QString kBase = QStringLiteral("pellurix_web");
const QString kUsuario = QStringLiteral("pellurix");

// Given explicit folders, findExecutable() looks in them and not in PATH, so a server in /usr/sbin
// is found even when the user's PATH leaves that folder out. The result is empty when none of the
// three has the program.
QString programa(const char* nome)
{
    const QString achado = QStandardPaths::findExecutable(QString::fromLatin1(nome),
        { QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin") });
    return achado;
}
} // namespace

QString ServidorMariaDbTeste::motivoIndisponivel()
{
    for (const char* nome : { "mariadbd", "mariadb-install-db", "mariadb", "openssl" })
        if (programa(nome).isEmpty())
            return QStringLiteral(
                "%1 não instalado (scripts/dependencias.sh --testes instala mariadb-server e openssl)")
                .arg(QString::fromLatin1(nome));
    return {};
}

// The comparison ignores case, so CI=TRUE counts too; an unset variable or CI=1 does not.
bool ServidorMariaDbTeste::exigido()
{
    return qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// A random 64-bit number in base 36 has at most 13 characters, digits and lower-case letters, so
// it can stand between quotes in the CREATE USER statement without escaping.
ServidorMariaDbTeste::ServidorMariaDbTeste()
    : m_senha(QString::number(QRandomGenerator::system()->generate64(), 36))
{
    m_processo.setProcessChannelMode(QProcess::MergedChannels);
}

// Stops the server while its data folder still exists: m_raiz removes that folder when the members
// are destroyed, after this body.
ServidorMariaDbTeste::~ServidorMariaDbTeste()
{
    parar();
}

QString ServidorMariaDbTeste::caCertificado() const
{
    return arquivo(QStringLiteral("ca.pem"));
}

QString ServidorMariaDbTeste::caEstranha() const
{
    return arquivo(QStringLiteral("estranha-ca.pem"));
}

// Runs one program to its end, with `entrada` as its standard input, and succeeds on a normal exit
// with code 0. When the caller wants the output, the channels stay separate so that warnings do
// not mix with the rows; otherwise they are merged and m_erro gets both in the order they came.
bool ServidorMariaDbTeste::rodar(
    const QString& prog, const QStringList& argumentos, const QByteArray& entrada, QByteArray* saida)
{
    QProcess p;
    p.setProcessChannelMode(saida ? QProcess::SeparateChannels : QProcess::MergedChannels);
    p.start(prog, argumentos);
    if (!p.waitForStarted(5000)) {
        m_erro = prog + QStringLiteral(": ") + p.errorString();
        return false;
    }
    if (!entrada.isEmpty())
        p.write(entrada);
    // Closing the channel gives the program its end of input; without it the mariadb client would
    // go on waiting for more SQL until the 60-second limit.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(3000);
        m_erro = prog + QStringLiteral(": sem resposta");
        return false;
    }
    const QByteArray tudo = p.readAllStandardOutput();
    if (saida)
        *saida = tudo;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_erro = prog + QStringLiteral(": ") + QString::fromLocal8Bit(tudo + p.readAllStandardError());
        return false;
    }
    return true;
}

// --no-defaults has to come first for the MariaDB programs to honour it; it keeps the machine's
// own option files out. --batch and --skip-column-names leave bare rows separated by tabs, the
// form consultar() returns. Callers append the base name or -e after these.
QStringList ServidorMariaDbTeste::clienteRoot() const
{
    return { QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + arquivo(QStringLiteral("mysql.sock")),
        QStringLiteral("--user=root"), QStringLiteral("--batch"), QStringLiteral("--skip-column-names") };
}

// Makes what later starts reuse: the port, the temporary folder, the certificates and the data
// folder. On failure iniciar() leaves m_preparado false, so the next call goes through all of it
// again.
bool ServidorMariaDbTeste::preparar()
{
    if (!m_raiz.isValid()) {
        m_erro = QStringLiteral("pasta temporária do servidor não criada");
        return false;
    }
    m_porta = portaLivre();
    // A temporary folder of its own: servers bootstrapping at once in the shared /tmp remove each other's
    // temporary tables.
    if (!QDir(m_raiz.path()).mkpath(QStringLiteral("tmp"))) {
        m_erro = QStringLiteral("pasta temporária do servidor não criada");
        return false;
    }
    // With the "normal" method root logs in with an empty password, not by matching the system
    // user, so clienteRoot() works whichever account runs the tests.
    QStringList args { QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + arquivo(QStringLiteral("dados")),
        QStringLiteral("--tmpdir=") + arquivo(QStringLiteral("tmp")),
        QStringLiteral("--auth-root-authentication-method=normal"), QStringLiteral("--skip-test-db") };
    // mariadbd refuses to run as root unless told so by name; the data folder has to belong to the
    // same user that iniciarNaPorta() starts the server with.
    if (geteuid() == 0)
        args << QStringLiteral("--user=root");
    return Gera_Certificados_Loopback(m_raiz.path(), m_erro) && rodar(programa("mariadb-install-db"), args);
}

// Does nothing when the server is already running, even if the arguments differ: to change TLS or
// the certificate, call parar() first.
bool ServidorMariaDbTeste::iniciar(bool comTls, const QString& certificado)
{
    if (m_processo.state() != QProcess::NotRunning)
        return true;
    // Read before preparar() can set m_preparado; it decides both whether the port may change and
    // whether the web base is loaded.
    const bool primeira = !m_preparado;
    if (!m_preparado && !(m_preparado = preparar()))
        return false;
    // At most five starts. Each retry needs a port held by another process and a new free one; a
    // portaLivre() of 0 ends the loop, as does a failure of another kind.
    for (int tentativa = 1;; ++tentativa) {
        const PartidaServidor partida = iniciarNaPorta(comTls, certificado);
        if (partida == PartidaServidor::Pronto)
            break;
        // Only a first start moves to another port: no client knows this server's address yet.
        if (partida != PartidaServidor::PortaDeOutro || !primeira || tentativa == 5 || !(m_porta = portaLivre()))
            return false;
    }
    if (!primeira)
        return true;
    // The base as an installation makes it: the script, then every upgrade step in number order.
    const QDir pastaWeb(QStringLiteral(PELLURIX_BASE_WEB));
    // The steps are sorted by name as text, so 10_x.sql would run before 9_x.sql: their numbers
    // need the same width.
    QStringList scripts { pastaWeb.filePath(QStringLiteral("base_web.sql")) };
    for (const QString& passo : QDir(pastaWeb.filePath(QStringLiteral("upgrades")))
                                    .entryList({ QStringLiteral("*.sql") }, QDir::Files, QDir::Name))
        scripts << pastaWeb.filePath(QStringLiteral("upgrades/") + passo);
    const QString usuario = QStringLiteral("'%1'@'127.0.0.1'").arg(kUsuario);
    if (!rodar(programa("mariadb"), clienteRoot(),
            QStringLiteral("CREATE DATABASE %1; CREATE USER %2 IDENTIFIED BY '%3'; GRANT ALL ON %1.* TO %2;")
                .arg(kBase, usuario, m_senha)
                .toUtf8()))
        return false;
    for (const QString& caminho : scripts) {
        QFile script(caminho);
        if (!script.open(QIODevice::ReadOnly)) {
            m_erro = QStringLiteral("script da base web não encontrado: ") + caminho;
            return false;
        }
        // Each script runs in a client of its own, so session settings such as SET variables do
        // not carry over to the next one. The path is put before the client's message to show
        // which step stopped.
        if (!rodar(programa("mariadb"), clienteRoot() << kBase, script.readAll())) {
            m_erro = caminho + QStringLiteral(": ") + m_erro;
            return false;
        }
    }
    return true;
}

// Tells three outcomes apart so that iniciar() knows when another port is worth trying: ready,
// port held by another process, or failed for another reason.
PartidaServidor ServidorMariaDbTeste::iniciarNaPorta(bool comTls, const QString& certificado)
{
    QStringList args { QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + arquivo(QStringLiteral("dados")),
        QStringLiteral("--socket=") + arquivo(QStringLiteral("mysql.sock")),
        QStringLiteral("--pid-file=") + arquivo(QStringLiteral("mariadb.pid")),
        QStringLiteral("--tmpdir=") + arquivo(QStringLiteral("tmp")), QStringLiteral("--port=%1").arg(m_porta),
        QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--skip-name-resolve"),
        QStringLiteral("--log-error=") + arquivo(QStringLiteral("erros.log")),
        QStringLiteral("--innodb-buffer-pool-size=16M") };
    if (geteuid() == 0)
        args << QStringLiteral("--user=root");
    // The key is the same whichever certificate is chosen, so each certificate passed by name must
    // have been issued for servidor-chave.pem.
    if (comTls)
        args << QStringLiteral("--ssl-ca=") + caCertificado()
             << QStringLiteral("--ssl-cert=")
                + arquivo((certificado.isEmpty() ? QStringLiteral("servidor") : certificado) + QStringLiteral(".pem"))
             << QStringLiteral("--ssl-key=") + arquivo(QStringLiteral("servidor-chave.pem"));
    else
        args << QStringLiteral("--skip-ssl");
    m_processo.start(programa("mariadbd"), args);
    if (!m_processo.waitForStarted(5000)) {
        m_erro = m_processo.errorString();
        return PartidaServidor::Falhou;
    }
    bool pronto = false;
    // Up to 300 rounds of 100 ms, about 30 seconds. waitForFinished() is both the pause and the
    // check that the server has died, so an early exit is reported at once with the last 2000
    // bytes of its log.
    for (int i = 0; i < 300 && !pronto; ++i) {
        if (m_processo.waitForFinished(100)) {
            QFile log(arquivo(QStringLiteral("erros.log")));
            log.open(QIODevice::ReadOnly);
            m_erro = QStringLiteral("o servidor terminou: ") + QString::fromLocal8Bit(log.readAll().right(2000));
            // The server is gone here, so an answer on the port comes from some other process.
            return respondendo(m_porta) ? PartidaServidor::PortaDeOutro : PartidaServidor::Falhou;
        }
        // An answer alone does not prove that it is this server's: the process id is checked
        // against the port as well.
        pronto = respondendo(m_porta) && escutaNaPorta(m_processo.processId(), m_porta);
    }
    // The port may answer before the socket the administrator's client uses does (a loaded machine).
    for (int i = 0; i < 100 && pronto; ++i) {
        // Up to 100 tries, 100 ms apart. A failed try writes to m_erro, so the message below ends
        // with the client's last complaint.
        if (rodar(programa("mariadb"), clienteRoot() << QStringLiteral("-e") << QStringLiteral("SELECT 1"), {}))
            break;
        if (i == 99)
            pronto = false;
        QThread::msleep(100);
    }
    if (!pronto) {
        m_erro = QStringLiteral("o servidor não respondeu na porta ") + QString::number(m_porta) + QStringLiteral(": ")
            + m_erro;
        parar();
        return PartidaServidor::Falhou;
    }
    return PartidaServidor::Pronto;
}

// Asks for an orderly shutdown and waits up to 15 seconds before killing. The data folder and
// m_porta stay, so iniciar() can bring the same server back at the same address.
void ServidorMariaDbTeste::parar()
{
    if (m_processo.state() == QProcess::NotRunning)
        return;
    m_processo.terminate();
    if (!m_processo.waitForFinished(15000)) {
        m_processo.kill();
        m_processo.waitForFinished(5000);
    }
}

// Gives the server no chance to flush or close its files; the next iniciar() then goes through
// InnoDB's crash recovery on the same data folder.
void ServidorMariaDbTeste::matar()
{
    if (m_processo.state() == QProcess::NotRunning)
        return;
    m_processo.kill();
    m_processo.waitForFinished(5000);
}

// requireTLS is true even when the server was started without TLS, so a test can see how the
// client behaves when encryption is required but not offered.
ConfigMySQL ServidorMariaDbTeste::config() const
{
    ConfigMySQL c;
    c.hostName = QStringLiteral("127.0.0.1");
    c.port = m_porta;
    c.database = kBase;
    c.userName = kUsuario;
    c.password = m_senha;
    c.sslCa = caCertificado();
    c.requireTLS = true;
    return c;
}

// Call it after iniciar(), when the port is known. A later restart keeps the port, so the written
// file stays valid.
void ServidorMariaDbTeste::escreverConfigMySQL(const QString& pastaSistema) const
{
    ArquivoIni ini(QDir(pastaSistema).filePath(QStringLiteral("ConfigMySQL.Ini")));
    const QString secao = QStringLiteral("OpenMySQL50");
    const ConfigMySQL c = config();
    ini.gravar(secao, QStringLiteral("HostName"), c.hostName);
    ini.gravar(secao, QStringLiteral("Port"), QString::number(c.port));
    ini.gravar(secao, QStringLiteral("Database"), c.database);
    ini.gravar(secao, QStringLiteral("User_Name"), c.userName);
    ini.gravar(secao, QStringLiteral("Password"), Cifra_Segredo(c.password));
    ini.gravar(secao, QStringLiteral("SslCa"), c.sslCa);
    ini.gravar(secao, QStringLiteral("RequireTLS"), QStringLiteral("True"));
    ini.salvar();
}

// The SQL goes in by standard input, so one call can hold several statements. The client stops at
// the first error, and what ran before it stays applied unless it was in a transaction.
bool ServidorMariaDbTeste::executar(const QString& sql)
{
    return rodar(programa("mariadb"), clienteRoot() << kBase, sql.toUtf8());
}

// A failure comes back as a single line beginning with "ERRO: ", while a query without rows gives
// an empty list. Output "a\tb\nc\td\n" splits into three parts, and dropping the empty last one
// leaves two rows; rows at the end that are just an empty string are dropped as well.
QStringList ServidorMariaDbTeste::consultar(const QString& sql)
{
    QByteArray saida;
    if (!rodar(programa("mariadb"), clienteRoot() << kBase, sql.toUtf8(), &saida))
        return { QStringLiteral("ERRO: ") + m_erro };
    QStringList linhas = QString::fromUtf8(saida).split(QLatin1Char('\n'));
    while (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

} // namespace pellurix
