#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace pellurix {

// A "Database" value of ConfigIB.ini read once: a local path ("C:\Dados\BASE.FDB", "/srv/base.fdb"),
// opened by the embedded engine, or a server ("host:path", "host/port:path").
struct CaminhoBanco {
    QString valor; // as written, trimmed
    QString servidor; // empty for a local path
    QString porta;
    QString caminho; // the path on the server (or on this machine)

    static CaminhoBanco ler(const QString& valor);

    // The database is served by this machine (localhost, 127.0.0.1 or a local path).
    bool local() const;
    // As the client library takes it: a Windows path of this machine mapped to the platform's.
    QString paraCliente() const;
    // Folder of the database as a network path, upper-case, ending in "\" (empty when there is none).
    QString pastaNaRede() const;
    // The file name (after the last "\" or "/").
    QString nomeArquivo() const;
};

// The connection settings of section ibConnection of "ConfigIB.ini" (or "ConfigIBa.Ini"), read once.
struct ConfigConexao {
    QString arquivo; // as the system names it
    bool existe = false;
    QString erroLeitura; // why an existing file could not be read
    QList<std::pair<QString, QString>> chaves; // every key=value of the section, in file order
    QString usuario;
    std::optional<QString> senha; // nothing when the stored value does not decrypt with this installation's key
    QString papel;
    // Seconds a write waits for a row another workstation holds ("LockTimeout", default 10); no wait
    // with "WaitOnLocks=False".
    int esperaBloqueio = 10;

    static ConfigConexao ler(const QString& arquivo);

    QString valor(const QString& chave) const; // empty when missing
    CaminhoBanco banco(const QString& chave) const { return CaminhoBanco::ler(valor(chave)); }
    // What keeps these settings from naming a database for the key: an unreadable file, a missing
    // section or key, an unreadable password. Empty when the settings are complete.
    QString problema(const QString& chave) const;
};

} // namespace pellurix
