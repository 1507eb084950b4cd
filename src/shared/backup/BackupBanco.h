#pragma once

#include <QMap>
#include <QString>

// Backups of the database by Firebird's own backup service, each proven by a restore.
namespace pellurix {

// A database as the engine that serves it sees it: a server ("host" or "host/port", whose service manager
// works on its own files) or none (the embedded engine of this program, on local files).
struct BancoServico {
    QString servidor;
    QString caminho;
    QString usuario;
    QString senha;
};

// The main database as ConfigIB.ini names it (key "Database").
BancoServico Banco_Servico_Configurado();

struct ResultadoBackup {
    bool provado = false;
    QString erro; // why the backup or its proof failed (empty when proven)
    QMap<QString, qint64> registros; // rows written per table
};

// Backs the database up into `arquivo` (a path on the engine's side) and proves it: the file is restored
// into a temporary database beside it, which must pass the key check and hold as many rows per table as
// the backup wrote; the temporary database is dropped afterwards. Never raises.
ResultadoBackup Backup_Provado(const BancoServico& banco, const QString& arquivo);

// Restores the backup file into a new database (on the same engine) and proves it as above; the new
// database stays. Empty when proven, otherwise why not.
QString Restaura_Provado(
    const BancoServico& banco, const QString& arquivo, const QString& destino, const QMap<QString, qint64>& registros);

// Something is at the path as the engine that serves the database sees it: on a server, a database it opens or any
// file it finds there but cannot open as one (only "no such file" counts as nothing).
bool Existe_Banco_Servico(const BancoServico& banco, const QString& caminho);

// Drops a database of the engine when there is one at the path; anything else is left alone.
void Apaga_Banco_Servico(const BancoServico& banco, const QString& caminho);

// The rows per table that a verbose backup log reports as written.
QMap<QString, qint64> Registros_Do_Log(const QStringList& linhas);

} // namespace pellurix
