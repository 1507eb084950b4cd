/*
 * Builds a throwaway set of TLS test certificates by running the openssl command-line tool several
 * times in a folder the caller names. The steps are chained with &&, so the first one that fails
 * ends the run and its message stays in `erro`, while files already written remain in the folder.
 * The order matters: signing reads the test CA's certificate and key and the server's request from
 * disk, so those must be written first.
 */
#include "testsupport/CertificadosLoopback.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace pellurix {

namespace {
// Blocks until the tool ends, up to 5 s to start and 60 s to finish. A tool that is not on the
// PATH gives an empty program name, which fails at the start check.
bool openssl(const QStringList& argumentos, QString& erro)
{
    QProcess p;
    // openssl writes its diagnostics to stderr; merged into stdout, they reach `erro` through
    // readAll.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStandardPaths::findExecutable(QStringLiteral("openssl")), argumentos);
    if (!p.waitForStarted(5000) || !p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit
        || p.exitCode() != 0) {
        erro = QStringLiteral("openssl: ") + p.errorString() + QLatin1Char(' ') + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}
} // namespace

bool Gera_Certificados_Loopback(const QString& pasta, QString& erro)
{
    // The folder must already exist, since no step here creates it.
    const QDir d(pasta);
    // A self-signed certificate and its key, valid for two days: "ca" gives ca.pem and
    // ca-chave.pem. -nodes leaves the key unencrypted, so the tool doesn't stop to ask for a
    // passphrase.
    const auto ca = [&](const QString& nome, const QString& cn) {
        return openssl(
            { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                QStringLiteral("/CN=") + cn, QStringLiteral("-keyout"), d.filePath(nome + QStringLiteral("-chave.pem")),
                QStringLiteral("-out"), d.filePath(nome + QStringLiteral(".pem")) },
            erro);
    };
    // Each server certificate is the same key's request signed by the test CA with its own names.
    const auto assina = [&](const QString& nome, const QByteArray& nomesAlternativos) {
        QFile extensoes(d.filePath(nome + QStringLiteral(".ext")));
        if (!extensoes.open(QIODevice::WriteOnly)
            || extensoes.write("subjectAltName=" + nomesAlternativos + "\nbasicConstraints=CA:FALSE\n") <= 0) {
            erro = nome + QStringLiteral(".ext não gravado");
            return false;
        }
        // Closing flushes the buffered text to disk; otherwise the openssl process could read an
        // empty extension file.
        extensoes.close();
        return openssl(
            { QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                d.filePath(QStringLiteral("servidor.csr")), QStringLiteral("-CA"), d.filePath(QStringLiteral("ca.pem")),
                QStringLiteral("-CAkey"), d.filePath(QStringLiteral("ca-chave.pem")), QStringLiteral("-CAcreateserial"),
                QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                d.filePath(nome + QStringLiteral(".ext")), QStringLiteral("-out"),
                d.filePath(nome + QStringLiteral(".pem")) },
            erro);
    };
    return ca(QStringLiteral("ca"), QStringLiteral("CA de teste Pellurix"))
        && ca(QStringLiteral("estranha-ca"), QStringLiteral("CA estranha"))
        && openssl({ QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-keyout"), d.filePath(QStringLiteral("servidor-chave.pem")),
                       QStringLiteral("-out"), d.filePath(QStringLiteral("servidor.csr")) },
            erro)
        && assina(QStringLiteral("servidor"), "IP:127.0.0.1,DNS:localhost")
        && assina(QStringLiteral("servidor-so-ip"), "IP:127.0.0.1")
        && assina(QStringLiteral("servidor-outro-nome"), "DNS:outro.pellurix.invalid");
}

} // namespace pellurix
