#pragma once

#include "platform/SinaisEncerramento.h"

#include <QObject>

namespace pellurix {

// What a signal to end (SIGTERM, SIGINT) asks of the program's windows: every dialog waiting for the user
// gives up as a window closed without an answer, a dialog opened afterwards gives up as it shows, and the
// main loop ends with 0. main() then sees pedido(), lets its stages unwind (rolling back what they left
// open), releases the single-instance lock and closes the database.
class EncerramentoOrdenado : public QObject {
    Q_OBJECT
public:
    EncerramentoOrdenado();
    bool pedido() const { return m_sinais.pedido(); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void encerrar();

    plataforma::SinaisEncerramento m_sinais;
    bool m_encerrando = false;
};

} // namespace pellurix
