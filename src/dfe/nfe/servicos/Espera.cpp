/*
 * Holds the calling thread for a given time and turns an abort, even one raised from another
 * thread, into an exception on the waiting side.
 */
#include "dfe/nfe/servicos/Espera.h"

#include "dfe/nfe/componente/NFeExcecao.h"

#include <chrono>

namespace pellurix::dfe::nfe {

namespace {
void verificar(bool abortado)
{
    if (abortado)
        throw EDfxNFeException(QStringLiteral("OPERATION ABORTED"));
}
} // namespace

void TEsperaNFe::Esperar(int ms)
{
    verificar(m_abortado);
    if (ms > 0) {
        if (dormir) {
            dormir(ms);
        } else {
            std::unique_lock trava(m_trava);
            m_sinal.wait_for(trava, std::chrono::milliseconds(ms), [this] { return m_abortado.load(); });
        }
    }
    verificar(m_abortado);
}

void TEsperaNFe::Abortar()
{
    {
        // The flag changes under the mutex the waiter holds while testing it, so the notification
        // cannot fall between that test and the sleep.
        const std::lock_guard trava(m_trava);
        m_abortado = true;
    }
    m_sinal.notify_all();
}

void TEsperaNFe::Rearmar()
{
    m_abortado = false;
}

} // namespace pellurix::dfe::nfe
