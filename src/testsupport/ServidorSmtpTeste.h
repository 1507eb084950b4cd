#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace pellurix {

// The SMTP peer of the tests: a process of its own (Python's aiosmtpd, the Debian package
// python3-aiosmtpd) on 127.0.0.1 and a free port, started and stopped by its process id. It speaks plain
// SMTP, STARTTLS required, or TLS from the first byte, with a certificate of a test CA made with openssl
// (or of a CA nobody trusts), takes AUTH PLAIN and LOGIN for one user, and records every connection, the
// command verbs, the envelopes and the raw messages, each also read back by Python's email package.
class ServidorSmtpTeste {
public:
    enum class Modo { Simples, Starttls, TlsImplicito, Silencioso };

    struct Opcoes {
        Modo modo = Modo::Simples;
        QString usuario = QStringLiteral("remetente@empresa.test");
        QString senha = QStringLiteral("s3nh@ SMTP ç");
        QStringList mecanismos = { QStringLiteral("PLAIN"), QStringLiteral("LOGIN") };
        bool certificadoNaoConfiavel = false; // the server's certificate comes from the other CA
    };

    struct MensagemRecebida {
        QString de; // envelope
        QStringList para; // envelope
        QByteArray bruto; // as received
        QJsonObject lida; // as Python's email package reads it
    };

    explicit ServidorSmtpTeste(Opcoes opcoes);
    ~ServidorSmtpTeste();
    ServidorSmtpTeste(const ServidorSmtpTeste&) = delete;
    ServidorSmtpTeste& operator=(const ServidorSmtpTeste&) = delete;

    // Empty when this machine can run the peer; otherwise why not.
    static QString motivoIndisponivel();
    // The system's Python the peer runs on: a test that reads a message with Python's email package runs it too,
    // not whatever wrapper comes first on PATH (a version manager's shim costs a second per start).
    static QString python();
    // Under CI (CI=true) a test that needs the peer fails instead of skipping.
    static bool exigido();
    // The test CA's certificate (PEM), to be trusted by the client under test.
    static QString arquivoCA();
    // Host names the server's certificate is valid for (besides localhost and 127.0.0.1).
    static const QStringList& nomesCertificado();
    // Those names resolved to this peer's port, in the form the e-mail transport's resolution takes.
    QStringList resolucaoNomes() const;

    bool iniciar();
    void parar();
    int porta() const { return m_porta; }
    const QString& erro() const { return m_erro; }

    // Connections and commands in arrival order ("CONEXAO", "EHLO", "STARTTLS", "AUTH PLAIN", "MAIL"...).
    QStringList comandos() const;
    QList<MensagemRecebida> mensagens() const;

private:
    Opcoes m_opcoes;
    QTemporaryDir m_pasta;
    QProcess m_processo;
    int m_porta = 0;
    QString m_erro;
};

} // namespace pellurix

// Skips a test on a machine that cannot run the SMTP peer; under CI that is a failure instead.
#define PELLURIX_EXIGE_SERVIDOR_SMTP()                                                                                 \
    if (const QString motivoSemSmtp = ::pellurix::ServidorSmtpTeste::motivoIndisponivel(); !motivoSemSmtp.isEmpty()) { \
        if (::pellurix::ServidorSmtpTeste::exigido())                                                                  \
            FAIL() << "servidor SMTP de teste indisponível sob CI: " << motivoSemSmtp.toStdString();                   \
        GTEST_SKIP() << motivoSemSmtp.toStdString();                                                                   \
    }
