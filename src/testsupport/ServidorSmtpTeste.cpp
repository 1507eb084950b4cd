/*
 * Starts the Python SMTP peer as a child process and reads back what it recorded. iniciar() passes
 * the mode, the credentials and a certificate on the command line, then waits for the script to
 * print its port on standard output; connections, commands and messages come back through files in
 * m_pasta, which comandos() and mensagens() read anew at each call. The certificates are made once
 * with openssl and shared by all instances in the test program. m_porta is 0 until iniciar()
 * succeeds, so resolucaoNomes() has to be called after it.
 */
#include "testsupport/ServidorSmtpTeste.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <memory>

namespace pellurix {

namespace {
const QString kPython = QStringLiteral("/usr/bin/python3");

QString script()
{
    return QStringLiteral(PELLURIX_SERVIDOR_SMTP_SCRIPT);
}

// Runs openssl inside `pasta`, which lets the callers name keys and certificates without a path. A
// program that cannot be started also fails at waitForFinished(), so no separate check is needed.
bool executar(const QStringList& argumentos, const QString& pasta, QString& erro)
{
    QProcess p;
    p.setWorkingDirectory(pasta);
    p.start(QStringLiteral("openssl"), argumentos);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        erro = QStringLiteral("openssl ") + argumentos.join(QLatin1Char(' ')) + QStringLiteral(": ")
            + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

// A CA and a server certificate signed by it, for the names the tests reach the peer by.
bool criarCadeia(const QString& pasta, const QString& ca, const QString& servidor, QString& erro)
{
    // -nodes leaves the private keys without a passphrase, so neither openssl nor the server stops
    // to ask for one.
    const QStringList chaveEc = { QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes") };
    QStringList nomes = { QStringLiteral("DNS:localhost"), QStringLiteral("IP:127.0.0.1") };
    for (const QString& n : ServidorSmtpTeste::nomesCertificado())
        nomes << QStringLiteral("DNS:") + n;
    QFile extensoes(pasta + QLatin1Char('/') + servidor + QStringLiteral(".ext"));
    if (!extensoes.open(QIODevice::WriteOnly))
        return false;
    extensoes.write("subjectAltName=" + nomes.join(QLatin1Char(',')).toUtf8()
        + "\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature\nextendedKeyUsage=serverAuth\n");
    extensoes.close();
    // Three steps, each needing the files of the one before: the self-signed CA, the server's key
    // and request, then the request signed by the CA. The first failure stops the chain and leaves
    // its message in `erro`. The serial number comes from the clock, which spares a serial file
    // beside the CA.
    return executar(QStringList { QStringLiteral("req"), QStringLiteral("-x509") } + chaveEc
                   + QStringList { QStringLiteral("-keyout"), ca + QStringLiteral(".key"), QStringLiteral("-out"),
                       ca + QStringLiteral(".pem"), QStringLiteral("-days"), QStringLiteral("30"),
                       QStringLiteral("-subj"), QStringLiteral("/CN=Pellurix Teste ") + ca, QStringLiteral("-addext"),
                       QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                       QStringLiteral("keyUsage=critical,keyCertSign,cRLSign") },
               pasta, erro)
        && executar(QStringList { QStringLiteral("req") } + chaveEc
                + QStringList { QStringLiteral("-keyout"), servidor + QStringLiteral(".key"), QStringLiteral("-out"),
                    servidor + QStringLiteral(".csr"), QStringLiteral("-subj"), QStringLiteral("/CN=smtp.teste") },
            pasta, erro)
        && executar({ QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                        servidor + QStringLiteral(".csr"), QStringLiteral("-CA"), ca + QStringLiteral(".pem"),
                        QStringLiteral("-CAkey"), ca + QStringLiteral(".key"), QStringLiteral("-set_serial"),
                        QString::number(QDateTime::currentMSecsSinceEpoch()), QStringLiteral("-days"),
                        QStringLiteral("30"), QStringLiteral("-extfile"), servidor + QStringLiteral(".ext"),
                        QStringLiteral("-out"), servidor + QStringLiteral(".pem") },
            pasta, erro);
}

// The certificates of the whole test program, made once: "ca" with "servidor", "outraca" with "falso".
struct Certificados {
    QTemporaryDir pasta;
    QString erro;
    // The second chain is tried only after the first worked, so `erro` keeps the first failure;
    // motivoIndisponivel() reports it.
    Certificados()
    {
        if (criarCadeia(pasta.path(), QStringLiteral("ca"), QStringLiteral("servidor"), erro))
            criarCadeia(pasta.path(), QStringLiteral("outraca"), QStringLiteral("falso"), erro);
    }
    QString arquivo(const QString& nome) const { return pasta.filePath(nome); }
};

// Built at the first call and kept until the program ends, so the paths handed out stay valid for
// every peer, and the temporary folder goes away at exit.
const Certificados& certificados()
{
    static const Certificados c;
    return c;
}
} // namespace

// Just keeps the options; the process begins with iniciar().
ServidorSmtpTeste::ServidorSmtpTeste(Opcoes opcoes)
    : m_opcoes(std::move(opcoes))
{
}

ServidorSmtpTeste::~ServidorSmtpTeste()
{
    parar();
}

QString ServidorSmtpTeste::python()
{
    return kPython;
}

// Checks go from cheap to costly: the interpreter's file, then a real import of aiosmtpd, then the
// certificates, which this call creates if nothing has asked for them yet.
QString ServidorSmtpTeste::motivoIndisponivel()
{
    if (!QFileInfo::exists(kPython))
        return QStringLiteral("python3 não instalado");
    QProcess p;
    p.start(kPython, { QStringLiteral("-c"), QStringLiteral("import aiosmtpd") });
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("aiosmtpd não instalado (scripts/dependencias.sh --testes instala python3-aiosmtpd)");
    if (!certificados().erro.isEmpty())
        return QStringLiteral("certificados de teste: ") + certificados().erro;
    return {};
}

bool ServidorSmtpTeste::exigido()
{
    return qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// This is the CA behind "servidor". A peer with certificadoNaoConfiavel presents "falso", signed
// by "outraca", so a client that trusts just this file must refuse it.
QString ServidorSmtpTeste::arquivoCA()
{
    return certificados().arquivo(QStringLiteral("ca.pem"));
}

// criarCadeia() writes these same names into the certificates, so a name added here is covered by
// both chains and by resolucaoNomes().
const QStringList& ServidorSmtpTeste::nomesCertificado()
{
    static const QStringList nomes = { QStringLiteral("smtp.gmail.test"), QStringLiteral("smtp.live.test"),
        QStringLiteral("smtp-mail.outlook.test"), QStringLiteral("smtp.empresa.test") };
    return nomes;
}

QStringList ServidorSmtpTeste::resolucaoNomes() const
{
    QStringList resolucao;
    for (const QString& nome : nomesCertificado())
        resolucao << nome + QStringLiteral(":%1:127.0.0.1").arg(m_porta);
    return resolucao;
}

// Stops a running peer first, so calling it again is a restart, and the port may differ from the
// earlier one.
bool ServidorSmtpTeste::iniciar()
{
    parar();
    m_erro.clear();
    // Indexed by the value of Modo: the order must follow the enum, and a new mode needs its word
    // at the same position.
    static const char* const modos[] = { "simples", "starttls", "tls", "silencioso" };
    const QString servidor = m_opcoes.certificadoNaoConfiavel ? QStringLiteral("falso") : QStringLiteral("servidor");
    QStringList argumentos = { script(), QStringLiteral("--modo"), QString::fromLatin1(modos[int(m_opcoes.modo)]),
        QStringLiteral("--pasta"), m_pasta.path(), QStringLiteral("--certificado"),
        certificados().arquivo(servidor + QStringLiteral(".pem")), QStringLiteral("--chave"),
        certificados().arquivo(servidor + QStringLiteral(".key")), QStringLiteral("--usuario"), m_opcoes.usuario,
        QStringLiteral("--senha"), m_opcoes.senha, QStringLiteral("--mecanismos"),
        m_opcoes.mecanismos.join(QLatin1Char(',')) };
    // Standard output carries the port line, so errors are kept apart from it and remain available
    // for the failure message.
    m_processo.setProcessChannelMode(QProcess::SeparateChannels);
    m_processo.start(kPython, argumentos);
    if (!m_processo.waitForStarted(10000)) {
        m_erro = m_processo.errorString();
        return false;
    }
    // Without the multiline option, ^ matches just the start of all the output gathered, so the
    // port line has to be the first thing the script prints.
    static const QRegularExpression linhaPorta(QStringLiteral("^PORTA (\\d+)"));
    QByteArray saida;
    const QDeadlineTimer prazo(30000);
    while (!prazo.hasExpired()) {
        // The deadline may run out between the loop's check and this call; the minimum of 1 ms
        // keeps the wait positive, since a negative value would wait without limit.
        if (!m_processo.waitForReadyRead(int(std::max<qint64>(1, prazo.remainingTime())))) {
            // A false return may mean a timeout or a dead process. Leaving the loop when the
            // process is gone reports a script that failed at once, not after 30 seconds.
            if (m_processo.state() != QProcess::Running)
                break;
            continue;
        }
        // Output is added up because a pipe may deliver it in pieces.
        saida += m_processo.readAllStandardOutput();
        const QRegularExpressionMatch m = linhaPorta.match(QString::fromLatin1(saida));
        if (m.hasMatch()) {
            m_porta = m.captured(1).toInt();
            return true;
        }
    }
    // The error text is collected before parar() ends the process.
    m_erro = QStringLiteral("o servidor SMTP de teste não anunciou a porta: ")
        + QString::fromLocal8Bit(m_processo.readAllStandardError());
    parar();
    return false;
}

// Waits up to 5 seconds for an orderly end, then kills. m_pasta is left as it is, so the commands
// and messages recorded so far can still be read after the peer has stopped.
void ServidorSmtpTeste::parar()
{
    if (m_processo.state() == QProcess::NotRunning)
        return;
    // Its own process id only.
    m_processo.terminate();
    if (!m_processo.waitForFinished(5000)) {
        m_processo.kill();
        m_processo.waitForFinished(5000);
    }
    m_porta = 0;
}

// An empty list also means that the log does not exist, as before the peer has written anything.
QStringList ServidorSmtpTeste::comandos() const
{
    QFile f(m_pasta.filePath(QStringLiteral("comandos.log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Reads mensagem_1, mensagem_2 and so on, and stops at the first number that lacks its .json or
// its .eml. With 1 and 2 complete and just one file of 3 present, the list has two messages. The
// numbering must therefore have no gaps.
QList<ServidorSmtpTeste::MensagemRecebida> ServidorSmtpTeste::mensagens() const
{
    QList<MensagemRecebida> lista;
    for (int n = 1;; ++n) {
        const QString base = m_pasta.filePath(QStringLiteral("mensagem_%1").arg(n));
        QFile json(base + QStringLiteral(".json"));
        QFile eml(base + QStringLiteral(".eml"));
        if (!json.open(QIODevice::ReadOnly) || !eml.open(QIODevice::ReadOnly))
            break;
        // JSON that does not parse gives an empty object, so the message is still listed, with its
        // raw bytes but with an empty sender, recipients and `lida`.
        const QJsonObject registro = QJsonDocument::fromJson(json.readAll()).object();
        MensagemRecebida m;
        m.de = registro.value(QStringLiteral("de")).toString();
        for (const QJsonValue& v : registro.value(QStringLiteral("para")).toArray())
            m.para << v.toString();
        m.bruto = eml.readAll();
        m.lida = registro.value(QStringLiteral("lida")).toObject();
        lista << m;
    }
    return lista;
}

} // namespace pellurix
