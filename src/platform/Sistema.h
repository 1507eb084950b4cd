#pragma once

#include <QString>

// What the program asks of the operating system about itself and the machine: the installation
// folder, file versions, computer, user and address. Qt and Linux equivalents of the Windows calls.
namespace pellurix::plataforma {

// The installation folder (the "program folder" beside the executable), always ending in "/".
// Taken from PELLURIX_HOME when set, otherwise the executable's folder.
QString pastaInstalacao();
void definirPastaInstalacao(const QString& pasta);

// Version "a.b.c.d" of a file. Our executable answers the application's version; a shared library
// answers the numbers of its real file name (libfbclient.so.3.0.11 -> "3.0.11.0"). Empty when unknown.
QString versaoArquivo(const QString& caminho);

// Version of the Firebird client library this program is linked with, "a.b.c.d".
QString versaoClienteFirebird();

// This user's own folder for locks and sockets of the running program (XDG_RUNTIME_DIR, else one that
// Qt creates under the temporary folder), readable and writable by the user only; ends in "/". Empty
// when no such folder can be had.
QString pastaExecucaoUsuario();

QString nomeComputador();
QString usuarioSistema();
// First non-loopback IPv4 address of this machine, "127.0.0.1" when there is none.
QString ipLocal();

} // namespace pellurix::plataforma
