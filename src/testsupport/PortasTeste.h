#pragma once

#include <QtGlobal>

// Loopback ports of the servers the tests start.
namespace pellurix {

// A port of 127.0.0.1 free at this moment (0 when none could be found).
int portaLivre();
// Something accepts connections on 127.0.0.1 at that port (waits at most 100 ms).
bool respondendo(int porta);
// The process listening on 127.0.0.1 at that port is the given one. Two tests can be handed one free port at the
// same moment: the server that binds it second fails, while the first answers the other test's connections (and
// refuses their passwords).
bool escutaNaPorta(qint64 pid, int porta);

// How one start of a test's server at its port went.
enum class PartidaServidor { Pronto, PortaDeOutro, Falhou };

} // namespace pellurix
