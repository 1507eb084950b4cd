#pragma once

#include "shared/data/TemposTrava.h"

#include <QString>
#include <functional>
#include <memory>

// The order-saving lock: the one row of FLAGS (ORDEM 1) whose ANDA_GRAVACAO_PEDORC_HIST reads "LIBERADO"
// (or nothing) while no workstation is inserting an order, and the holder's text otherwise. It is taken by
// compare-and-set in a short transaction of its own committed at once, so two workstations never both take
// a free lock, and released by the holder only (in the document's own unit of work when it can be).
//
// While it holds the lock, a workstation keeps its own row of FLAGS_ESTACOES locked in an open transaction
// (the row FLAGS names beside the text). A waiter that can lock that row with no wait knows the holder's
// connection is gone: only such a dead holder is taken over, after the wait; a live one, however slow, is
// waited for, and past the wait the user may give up.
namespace pellurix {

struct TDescTransacao;

inline constexpr auto kTravaLiberada = "LIBERADO";
// The database event every release posts (delivered when it commits): waiters look again at once.
inline constexpr auto kEventoTravaLiberada = "PELLURIX_GRAVACAO_PEDORC_LIBERADA";

// "<first 30 characters of the user's name>(<code, 3 digits>) ESTÁ INCLUINDO NA SUA FRENTE".
QString TextoDetentorTrava(int codigoUsuario);
// The same with the user's name as FUNCIONA has it (empty when it lacks the user), already read.
QString TextoDetentorTrava(int codigoUsuario, const QString& nome);

class TravaGravacaoPedido {
public:
    using Tempos = TemposTrava;
    // Told the holder's text while waiting (the shared wait window in the program).
    using Aviso = std::function<void(const QString&)>;
    // Asked when a live holder kept the lock through a whole wait: true waits once more, false gives up
    // (as does a lock without one to ask).
    using Continuar = std::function<bool(const QString& detentor)>;

    explicit TravaGravacaoPedido(QString detentor, Tempos tempos = {}, Aviso aviso = {}, Continuar continuar = {});
    // Releases the lock when this object still holds it.
    ~TravaGravacaoPedido();
    TravaGravacaoPedido(const TravaGravacaoPedido&) = delete;
    TravaGravacaoPedido& operator=(const TravaGravacaoPedido&) = delete;

    // Waits, with no transaction open, until the lock may be taken: free, its holder's connection gone
    // (probed once the whole wait has passed), or this program's own row left by a lost connection. A
    // live holder past the wait asks whether to go on. The wait is this save's: it goes on counting when
    // the lock passes to another holder and when a take is lost to another workstation, until this object
    // takes the lock or the user answers. False when the user gave up: nothing is held.
    bool aguardarVez();
    // Takes the lock from what aguardarVez saw, holding this workstation's row in the caller's unit of work
    // (until that unit ends) before the lock's compare-and-set is committed on its own. False when another
    // workstation was quicker (nothing was written in the unit then): the caller rolls its unit back and waits
    // its turn again.
    bool tomarNa(TDescTransacao& unidade);
    // For a unit of work that follows one rolled back while the lock was held: the row is held again by the
    // new unit and the lock must still name it. False when it was lost meanwhile (wait again).
    bool manterNa(TDescTransacao& unidade);
    // Both steps, the row held by a transaction of the lock's own for as long as the lock is held.
    bool tomar();

    // The release as a statement of the caller's unit of work: the lock is free when that commits, and
    // still held when it rolls back. Tell liberada() after the commit.
    void liberarNa(TDescTransacao& transacao);
    void liberada();
    // Frees the lock in a transaction of its own, where it still holds this holder's text. False when it
    // no longer did.
    bool liberar();

    bool tomada() const { return m_tomada; }
    // The last take replaced a dead holder (for the save log).
    bool tomadaDeOutro() const { return m_tomadaDeOutro; }
    const QString& detentor() const { return m_detentor; }

    // This program's row of FLAGS_ESTACOES (drawn and written the first time it is needed).
    static int estacao();

private:
    class TransacaoPropria;
    struct Alvo {
        QString texto;
        int estacao = 0;
        bool livre = true;
    };
    bool segurarEstacao(TDescTransacao& unidade);
    void marcarTomada(bool tomada);

    QString m_detentor;
    Tempos m_tempos;
    Aviso m_aviso;
    Continuar m_continuar;
    Alvo m_alvo;
    int m_estacaoSegura = 0; // the row the current holding unit keeps locked
    int m_esperaMs = 0; // this save's wait so far, since it started or since the user last answered
    std::unique_ptr<TransacaoPropria> m_propria; // tomar()'s own holding transaction
    bool m_tomada = false;
    bool m_tomadaDeOutro = false;
};

} // namespace pellurix
