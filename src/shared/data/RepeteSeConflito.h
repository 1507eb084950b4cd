#pragma once

#include "platform/Esperas.h"
#include "shared/core/Erros.h"
#include "shared/data/Concorrencia.h"

#include <QRandomGenerator>
#include <QThread>
#include <exception>

// Two workstations writing the same row (the stock of one product, one document's header, the register day): the
// later one meets a lock or update conflict, its unit of work is rolled back, and the whole unit runs again (what it
// read, read again) after a short pause, random so that the losers of one round do not meet again in lockstep, and
// growing. Any other failure, and a conflict that lasts, reaches the caller.
namespace pellurix {

inline constexpr int kTentativasConflito = 30;

template <class Unidade> auto Repete_Se_Conflito(Unidade&& unidade) -> decltype(unidade())
{
    for (int tentativa = 1;; ++tentativa) {
        try {
            return unidade();
        } catch (const AbortoSilencioso&) {
            throw;
        } catch (const std::exception& erro) {
            if (tentativa >= kTentativasConflito || !Conflito_Concorrencia(erro))
                throw;
        }
        const plataforma::Esperando espera(plataforma::Espera::Trava);
        QThread::msleep(static_cast<unsigned long>(1 + QRandomGenerator::global()->bounded(10 * tentativa)));
    }
}

} // namespace pellurix
