/*
 * A caught signal runs encerrar(), which first filters the application's events and then walks the
 * windows already open, so a dialog is caught on whichever side of the signal it shows. Both paths
 * reject it through desistir(). The main loop is told to end last.
 */
#include "app/EncerramentoOrdenado.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

namespace pellurix {

namespace {
void desistir(QDialog* dialogo)
{
    // Queued, so a dialog that is only now entering its own loop leaves it.
    QTimer::singleShot(0, dialogo, &QDialog::reject);
}
} // namespace

EncerramentoOrdenado::EncerramentoOrdenado()
    : m_sinais([this] { encerrar(); })
{
}

void EncerramentoOrdenado::encerrar()
{
    if (m_encerrando)
        return;
    // Set before anything else, so a repeated signal does not start the closing again.
    m_encerrando = true;
    qApp->installEventFilter(this);
    for (QWidget* janela : QApplication::topLevelWidgets()) {
        if (auto* dialogo = qobject_cast<QDialog*>(janela); dialogo && dialogo->isVisible())
            desistir(dialogo);
    }
    QCoreApplication::exit(0);
}

bool EncerramentoOrdenado::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::Show) {
        if (auto* dialogo = qobject_cast<QDialog*>(objeto); dialogo && dialogo->isWindow())
            desistir(dialogo);
    }
    return QObject::eventFilter(objeto, evento);
}

} // namespace pellurix
