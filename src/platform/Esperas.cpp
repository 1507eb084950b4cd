/*
 * Sums waits in two process-wide counters: each Esperando takes a start time when built and adds
 * its elapsed nanoseconds when destroyed, so a wait still running is not counted yet.
 */
#include "platform/Esperas.h"

#include <atomic>
#include <chrono>

namespace pellurix::plataforma {

namespace {
std::atomic<qint64> g_travaNs { 0 };
std::atomic<qint64> g_parNs { 0 };

qint64 agoraNs()
{
    // The steady clock ignores changes to the system time.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

TemposDeEspera temposDeEspera()
{
    return { g_travaNs.load(std::memory_order_relaxed), g_parNs.load(std::memory_order_relaxed) };
}

Esperando::Esperando(Espera espera)
    : m_espera(espera)
    , m_inicioNs(agoraNs())
{
}

Esperando::~Esperando()
{
    const qint64 ns = agoraNs() - m_inicioNs;
    (m_espera == Espera::Trava ? g_travaNs : g_parNs).fetch_add(ns, std::memory_order_relaxed);
}

} // namespace pellurix::plataforma
