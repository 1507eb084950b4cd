#pragma once

#include "platform/Esperas.h"

#include <QElapsedTimer>
#include <functional>

namespace pellurix::mes {

// A road's time, and inside it what it spent waiting: for a lock another workstation held (the order save's
// lock, a numbering row, the pause after a clash) and for a peer's answer (the tax authority's, the
// municipality's double). The rest is the program's own work.
struct MedidaEstrada {
    qint64 ms = 0;
    qint64 travaMs = 0;
    qint64 parMs = 0;

    qint64 proprioMs() const { return ms - travaMs - parMs; }
    MedidaEstrada& operator+=(const MedidaEstrada& outra)
    {
        ms += outra.ms;
        travaMs += outra.travaMs;
        parMs += outra.parMs;
        return *this;
    }
};

// Times a stretch of this process, its waits read from the program's own counters.
class CronometroEstrada {
public:
    CronometroEstrada()
        : m_esperas(plataforma::temposDeEspera())
    {
        m_relogio.start();
    }
    MedidaEstrada medida() const
    {
        const plataforma::TemposDeEspera esperas = plataforma::temposDeEspera() - m_esperas;
        return { m_relogio.elapsed(), esperas.travaNs / 1000000, esperas.parNs / 1000000 };
    }

private:
    QElapsedTimer m_relogio;
    plataforma::TemposDeEspera m_esperas;
};

inline MedidaEstrada medir(const std::function<void()>& passo)
{
    const CronometroEstrada cronometro;
    passo();
    return cronometro.medida();
}

} // namespace pellurix::mes
