#pragma once

#include <QString>
#include <functional>

// The order-saving lock: the one row of FLAGS (ORDEM 1) whose ANDA_GRAVACAO_PEDORC_HIST reads "LIBERADO"
// (or nothing) while no workstation is inserting an order, and the holder's text otherwise. It is taken
// and released by compare-and-set, each in a short transaction of its own committed at once, so two
// workstations never both take a free lock and nobody frees a lock another took.
namespace pellurix {

inline constexpr auto kTravaLiberada = "LIBERADO";

// "<first 30 characters of the user's name>(<code, 3 digits>) ESTÁ INCLUINDO NA SUA FRENTE".
QString TextoDetentorTrava(int codigoUsuario);

struct TemposTrava {
    int passoMs = 100; // between two looks at the lock
    int limiteMs = 5000; // the wait ends when the counter of steps reaches it (49 looks, about 4.9 s)
};

class TravaGravacaoPedido {
public:
    using Tempos = TemposTrava;
    // Told the holder's text while waiting (the shared wait window in the program).
    using Aviso = std::function<void(const QString&)>;

    explicit TravaGravacaoPedido(QString detentor, Tempos tempos = {}, Aviso aviso = {});
    // Releases the lock when this object still holds it.
    ~TravaGravacaoPedido();
    TravaGravacaoPedido(const TravaGravacaoPedido&) = delete;
    TravaGravacaoPedido& operator=(const TravaGravacaoPedido&) = delete;

    // Takes a free lock at once; a lock held by another waits the Part's time, then is taken over, by
    // compare-and-set on the exact text seen, from a holder that kept it all that time. A holder that
    // changes meanwhile starts the wait again.
    void tomar();
    // Frees the lock only where it still holds this holder's text. False when it no longer did.
    bool liberar();

    bool tomada() const { return m_tomada; }
    // The last take replaced a stale holder (for the save log).
    bool tomadaDeOutro() const { return m_tomadaDeOutro; }
    const QString& detentor() const { return m_detentor; }

private:
    // Compare-and-set of the lock row: from a free lock (empty `de`) or from exactly `de`, to `para`.
    // True when the row changed; a row another workstation is changing raises the conflict.
    static bool trocar(const QString& de, const QString& para);
    bool tomarSemConflito(const QString& de);
    static QString detentorAtual();

    QString m_detentor;
    Tempos m_tempos;
    Aviso m_aviso;
    bool m_tomada = false;
    bool m_tomadaDeOutro = false;
};

} // namespace pellurix
