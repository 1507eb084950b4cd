#pragma once

#include <QList>
#include <QString>

// The running processes of the machine, as the system's process snapshot sees them.
namespace pellurix::plataforma {

struct ProcessoEmExecucao {
    qint64 pid = 0;
    QString nomeArquivo; // file name of the executable, without folder
    QString caminho; // full path of the executable, empty when the system does not tell it
};

// Linux: read from /proc (the executable's link, else the first word of the command line, else the
// kernel's short name). Other systems: an empty list.
QList<ProcessoEmExecucao> processosEmExecucao();

// True when the process runs the file of that name: compared without regard to case, with the name alone
// or with the full path; a name given with ".exe" also finds the same program without that ending.
bool processoCorresponde(const ProcessoEmExecucao& processo, const QString& nomeArquivo);

} // namespace pellurix::plataforma
