#pragma once

#include "testsupport/PortasTeste.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace pellurix {

// A Firebird server of the test, wholly its own: its root folder (configuration, security database with
// a SYSDBA password made up for it, lock and temporary folders) lives in a temporary folder, it listens
// on 127.0.0.1 on a free port, and it is started and stopped by its own process id. A server already
// running on the machine is neither seen nor touched.
class ServidorFirebirdTeste {
public:
    ServidorFirebirdTeste();
    ~ServidorFirebirdTeste();
    ServidorFirebirdTeste(const ServidorFirebirdTeste&) = delete;
    ServidorFirebirdTeste& operator=(const ServidorFirebirdTeste&) = delete;

    // Empty when this machine can run one; otherwise why not (the test skips, or fails under CI).
    static QString motivoIndisponivel();
    // Under CI (CI=true) a test that needs a server fails instead of skipping.
    static bool exigido();

    int porta() const { return m_porta; }
    // The SYSDBA password of this server's own security database.
    const QString& senha() const { return m_senha; }
    // "127.0.0.1/<port>:" + the path, as ConfigIB.ini names a database on a server.
    QString endereco(const QString& arquivo) const;
    // Starts the server (preparing its root the first time) and waits until it answers.
    bool iniciar();
    void parar();
    // Kills the server at once (SIGKILL), as a crash or a power cut would; iniciar() starts it again.
    void matar();
    // What went wrong in the last iniciar() or escritaSemEsperarDisco().
    const QString& erro() const { return m_erro; }
    // A database of this server that a long scenario writes much and throws away: its pages are handed to the
    // system without waiting for the disk at each commit (no forced writes). Call before anyone attaches it.
    bool escritaSemEsperarDisco(const QString& arquivo);

private:
    bool prepararRaiz();
    // firebird.conf with that port (false for 0: none found).
    bool gravarPorta(int porta);
    // One start at the configured port.
    PartidaServidor iniciarNaPorta();
    QProcessEnvironment ambiente() const;

    QTemporaryDir m_raiz;
    int m_porta = 0;
    QString m_senha;
    bool m_preparada = false;
    QString m_erro;
    QProcess m_processo;
};

} // namespace pellurix

// Skips a test on a machine that cannot run a Firebird server; under CI that is a failure instead, so a
// machine where the server cannot start never passes the server-mode tests silently.
#define PELLURIX_EXIGE_SERVIDOR_FIREBIRD()                                                                             \
    if (const QString motivoSemServidor = ::pellurix::ServidorFirebirdTeste::motivoIndisponivel();                     \
        !motivoSemServidor.isEmpty()) {                                                                                \
        if (::pellurix::ServidorFirebirdTeste::exigido())                                                              \
            FAIL() << "servidor Firebird indisponível sob CI: " << motivoSemServidor.toStdString();                    \
        GTEST_SKIP() << motivoSemServidor.toStdString();                                                               \
    }
