#pragma once

// The program's network connections stay its own. A program it starts (a viewer, a remote-support tool, a device's
// manager) inherits, unless told otherwise, every descriptor not marked close-on-exec, the database connection's
// socket among them; a workstation that dies while that program runs then leaves its attachment alive on the server,
// its open transaction and the rows it held with it, for as long as that program lives.
namespace pellurix::plataforma {

// Marks every socket the process has open now close-on-exec: call it after opening a connection. Linux: the sockets
// listed in /proc/self/fd. Other systems: nothing is done.
void socketsNaoHerdados();

} // namespace pellurix::plataforma
