#pragma once

// Loopback ports of the servers the tests start.
namespace pellurix {

// A port of 127.0.0.1 free at this moment (0 when none could be found).
int portaLivre();
// Something accepts connections on 127.0.0.1 at that port (waits at most 100 ms).
bool respondendo(int porta);

} // namespace pellurix
