#pragma once

#include "platform/Esperas.h"
#include "shared/core/Erros.h"
#include "shared/data/Concorrencia.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QString>
#include <QThread>
#include <algorithm>
#include <exception>

// Two workstations writing the same row (the stock of one product, one document's header, the register day): the
// later one meets a lock or update conflict, its unit of work is rolled back, and the whole unit runs again (what it
// read, read again) after a short pause, random so that the losers of one round do not meet again in lockstep, and
// growing. Any other failure, and a conflict that lasts, reaches the caller.
//
// A row held longer than the connection's lock wait is no race: another workstation keeps a save open (or died in
// one). The user is then told what the save waits for and chooses to wait on or to stop, nothing written. He is
// asked only with no transaction of the program open, so the question holds no lock: a runner inside another
// runner's unit hands the conflict to it (its unit is rolled back, then it asks); one inside a unit no runner
// repeats goes on as before.
namespace pellurix {

inline constexpr int kTentativasConflito = 30;

namespace conflito {

// The runners under way on this thread, from the outermost.
class Rodada {
public:
    Rodada();
    ~Rodada();
    Rodada(const Rodada&) = delete;
    Rodada& operator=(const Rodada&) = delete;
    bool dentroDeOutra() const { return m_profundidade > 1; }

private:
    int m_profundidade;
};

// How long a save waits, in all, before the user hears of it: the connection's lock wait (at least a second).
qint64 Limite_Espera_Ms();
// Whether a unit of work of the program is open on the connection (a question now would hold its locks).
bool Transacao_Do_Programa_Aberta();
// Tells the user that the save has waited `esperaMs` for a row another workstation holds (naming that workstation
// when the server says which) and asks whether to wait on; false: stop.
bool Continua_Esperando(const std::exception& conflito, qint64 esperaMs);
// Why a save that must be told after the fact (a coupon printed, a note authorised) was not written: the user chose to
// stop waiting.
QString Motivo_Espera_Interrompida();

} // namespace conflito

template <class Unidade> auto Repete_Se_Conflito(Unidade&& unidade) -> decltype(unidade())
{
    const conflito::Rodada rodada;
    QElapsedTimer espera;
    espera.start();
    qint64 avisoEm = conflito::Limite_Espera_Ms();
    for (int tentativa = 1;; ++tentativa) {
        try {
            return unidade();
        } catch (const AbortoSilencioso&) {
            throw;
        } catch (const std::exception& erro) {
            if (!Conflito_Concorrencia(erro))
                throw;
            if (espera.elapsed() >= avisoEm) {
                if (rodada.dentroDeOutra())
                    throw;
                if (!conflito::Transacao_Do_Programa_Aberta()) {
                    if (!conflito::Continua_Esperando(erro, espera.elapsed()))
                        throw AbortoSilencioso();
                    avisoEm = espera.elapsed() + conflito::Limite_Espera_Ms();
                    tentativa = 0; // the user chose to wait on
                }
            }
            if (tentativa >= kTentativasConflito)
                throw;
        }
        const plataforma::Esperando pausa(plataforma::Espera::Trava);
        QThread::msleep(
            static_cast<unsigned long>(1 + QRandomGenerator::global()->bounded(10 * std::max(tentativa, 1))));
    }
}

} // namespace pellurix
