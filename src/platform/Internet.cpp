/*
 * Reports how the machine is connected by examining its interfaces and proxy variables, unless a
 * replacement probe is installed, whose answer is then returned whole. The probe sits in one
 * static variable with no lock around it.
 */
#include "platform/Internet.h"

#include <QNetworkInterface>

namespace pellurix::plataforma {

namespace {
std::function<EstadoInternet()>& sondaDefinida()
{
    static std::function<EstadoInternet()> sonda;
    return sonda;
}

EstadoInternet estadoDasInterfaces()
{
    EstadoInternet estado;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack) || interface.addressEntries().isEmpty())
            continue;
        // Any other interface flagged point-to-point, such as a VPN tunnel, counts as modem as
        // well.
        if (interface.type() == QNetworkInterface::Ppp || flags.testFlag(QNetworkInterface::IsPointToPoint))
            estado.modem = true;
        else
            estado.redeLocal = true;
    }
    // A variable that is set but empty counts as no proxy.
    for (const char* variavel : { "https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY" }) {
        if (!qEnvironmentVariableIsEmpty(variavel))
            estado.proxy = true;
    }
    // A proxy variable alone is enough here, even with no interface up.
    estado.conectado = estado.modem || estado.redeLocal || estado.proxy;
    return estado;
}
} // namespace

EstadoInternet estadoInternet()
{
    return sondaDefinida() ? sondaDefinida()() : estadoDasInterfaces();
}

void definirSondaInternet(std::function<EstadoInternet()> sonda)
{
    sondaDefinida() = std::move(sonda);
}

} // namespace pellurix::plataforma
