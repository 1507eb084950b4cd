#pragma once

#include "testsupport/PortasTeste.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace pellurix {

struct ConfigMySQL;

// A MariaDB server of the test, wholly its own: data folder made by mariadb-install-db in a temporary
// folder, its own socket, a free port on 127.0.0.1, a server certificate signed by a test CA made for it,
// and a user with a password made up for it. Started and stopped by its own process id; a server already
// running on the machine is neither seen nor touched.
class ServidorMariaDbTeste {
public:
    ServidorMariaDbTeste();
    ~ServidorMariaDbTeste();
    ServidorMariaDbTeste(const ServidorMariaDbTeste&) = delete;
    ServidorMariaDbTeste& operator=(const ServidorMariaDbTeste&) = delete;

    // Empty when this machine can run one; otherwise why not (the test skips, or fails under CI).
    static QString motivoIndisponivel();
    static bool exigido();

    // Starts the server (preparing its data, certificates, user and the web base the first time) and
    // waits until it answers. Without TLS the server offers no encryption at all. `certificado` names the
    // server certificate of Gera_Certificados_Loopback it presents ("servidor" when empty).
    bool iniciar(bool comTls = true, const QString& certificado = {});
    void parar();
    // SIGKILL, as a crash or a cut line would.
    void matar();
    qint64 pid() const { return m_processo.processId(); }
    const QString& erro() const { return m_erro; }

    int porta() const { return m_porta; }
    QString caCertificado() const; // the test CA that signed the server's certificate
    QString caEstranha() const; // a CA that signed nothing of this server
    // The settings that reach this server's web base as the program's user (TLS required, checked).
    ConfigMySQL config() const;
    // Writes them to ConfigMySQL.Ini of the installation folder (password encrypted).
    void escreverConfigMySQL(const QString& pastaSistema) const;
    // Runs SQL as the administrator on the web base; false with the client's output in erro().
    bool executar(const QString& sql);
    // The rows of a query as text lines, columns separated by tabs.
    QStringList consultar(const QString& sql);

private:
    bool preparar();
    // One start at the chosen port.
    PartidaServidor iniciarNaPorta(bool comTls, const QString& certificado);
    bool rodar(const QString& programa, const QStringList& argumentos, const QByteArray& entrada = {},
        QByteArray* saida = nullptr);
    QString arquivo(const QString& nome) const { return m_raiz.filePath(nome); }
    QStringList clienteRoot() const;

    QTemporaryDir m_raiz;
    int m_porta = 0;
    QString m_senha;
    bool m_preparado = false;
    QString m_erro;
    QProcess m_processo;
};

} // namespace pellurix

#define PELLURIX_EXIGE_SERVIDOR_MARIADB()                                                                              \
    if (const QString motivoSemServidor = ::pellurix::ServidorMariaDbTeste::motivoIndisponivel();                      \
        !motivoSemServidor.isEmpty()) {                                                                                \
        if (::pellurix::ServidorMariaDbTeste::exigido())                                                               \
            FAIL() << "servidor MariaDB indisponível sob CI: " << motivoSemServidor.toStdString();                     \
        GTEST_SKIP() << motivoSemServidor.toStdString();                                                               \
    }
