#pragma once

#include <functional>

// The machine's view of its internet connection, as Windows reports it (connected state flags). It looks
// at the local interfaces and proxy settings only: it never sends anything over the network.
namespace pellurix::plataforma {

struct EstadoInternet {
    bool conectado = false; // some connection is configured
    bool modem = false; // a dial-up (point-to-point) link is up
    bool redeLocal = false; // a network interface other than loopback is up with an address
    bool proxy = false; // a proxy is configured
    bool modemOcupado = false; // the modem is busy with another connection (never seen on Linux)
};

// Linux: interfaces that are up and running with an address (ppp* counts as modem) and the proxy
// variables of the environment.
EstadoInternet estadoInternet();

// Replaces the probe (tests, or a workstation that must be treated as offline); nullptr restores it.
void definirSondaInternet(std::function<EstadoInternet()> sonda);

} // namespace pellurix::plataforma
