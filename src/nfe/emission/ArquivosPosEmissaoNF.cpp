/*
 * Reads XML files picked by the user and provides a pause that runs an event loop unless a
 * replacement, guarded by a mutex, was installed.
 */
#include "nfe/emission/ArquivosPosEmissaoNF.h"

#include "platform/Caminhos.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <mutex>

namespace pellurix::nfe {

namespace {
std::mutex g_trava;
std::function<void(int)> g_espera;
} // namespace

QString Le_XML_Escolhido(const QString& caminho)
{
    QFile arquivo(plataforma::caminhoLocal(caminho));
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    const QString texto = QString::fromUtf8(arquivo.readAll());
    if (texto.contains(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive)
        || texto.contains(QLatin1String("<!ENTITY"), Qt::CaseInsensitive))
        return {};
    return texto;
}

void definirEsperaNF(std::function<void(int)> espera)
{
    const std::lock_guard trava(g_trava);
    // Passing an empty function brings back the event loop pause.
    g_espera = std::move(espera);
}

void Espera_NF(int milissegundos)
{
    std::function<void(int)> espera;
    {
        // Copied under the lock but called after its release, so a long pause does not block
        // definirEsperaNF.
        const std::lock_guard trava(g_trava);
        espera = g_espera;
    }
    if (espera) {
        espera(milissegundos);
        return;
    }
    QEventLoop laco;
    QTimer::singleShot(milissegundos, &laco, &QEventLoop::quit);
    laco.exec();
}

} // namespace pellurix::nfe
