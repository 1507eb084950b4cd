#pragma once

#include <QProcess>
#include <QString>

namespace pellurix {

// A Firebird server of the test on a port of its own, so a test can stop it and start it again.
// Servers of several test processes would fight over the server's security database, so one test
// process at a time holds the server (a lock file serialises them).
class ServidorFirebirdTeste {
public:
    ServidorFirebirdTeste();
    ~ServidorFirebirdTeste();
    ServidorFirebirdTeste(const ServidorFirebirdTeste&) = delete;
    ServidorFirebirdTeste& operator=(const ServidorFirebirdTeste&) = delete;

    // Empty when this machine cannot run one (no server binary or no SYSDBA password): the test skips.
    static QString motivoIndisponivel();
    static QString senhaSysdba();

    int porta() const { return m_porta; }
    // "127.0.0.1/<port>:" + the path, as ConfigIB.ini names a database on a server.
    QString endereco(const QString& arquivo) const;
    bool iniciar();
    void parar();

private:
    int m_porta;
    int m_trava = -1;
    QProcess m_processo;
};

} // namespace pellurix
