#pragma once

#include <QString>
#include <QStringList>

namespace pellurix::firebird {

// The engine that runs a service: a server ("host" or "host/port") works on its own files; with no server
// the embedded engine of this program does the work on local files.
struct ParametrosServico {
    QString servidor;
    QString usuario;
    QString senha;
};

// Firebird's backup and restore run by the engine's service manager (never a copy of the open file).
// Paths are as the engine sees them. Each call waits for the end of the service and answers its verbose
// output lines; a failure of the service raises ErroFirebird with the engine's text.
QStringList Backup_Servico(const ParametrosServico& servico, const QString& banco, const QString& arquivo);
QStringList Restore_Servico(const ParametrosServico& servico, const QString& arquivo, const QString& banco);

} // namespace pellurix::firebird
