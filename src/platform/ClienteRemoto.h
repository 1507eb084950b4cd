#pragma once

#include <QString>
#include <functional>

// The drive C of the remote-desktop client, as a terminal-server session maps it ("\\tsclient\c"), so that a
// file the program made on the server can be handed to the user's own machine.
namespace pellurix::plataforma {

// The folder of the client's drive; empty when this session maps none (always so on Linux).
QString unidadeClienteRemoto();
// Tests stand a folder in for the client's drive; an empty function restores the system's answer.
void definirUnidadeClienteRemoto(std::function<QString()> unidade);

} // namespace pellurix::plataforma
