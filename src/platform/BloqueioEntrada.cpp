#include "platform/BloqueioEntrada.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace pellurix::plataforma {

namespace {
// Installed on the application: sees every event of every window before the window does.
class FiltroEntrada : public QObject {
public:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::ShortcutOverride:
            // Telling Qt the key is taken keeps menu and button shortcuts from firing; the key
            // press that follows is then refused below.
            if (evento->spontaneous()) {
                evento->accept();
                return true;
            }
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Close: // the window manager's close button is a click, too
            return evento->spontaneous();
        default:
            return false;
        }
    }
};

FiltroEntrada*& filtroAtivo()
{
    static FiltroEntrada* filtro = nullptr;
    return filtro;
}
} // namespace

void bloquearEntrada(bool bloquear)
{
    QCoreApplication* app = QCoreApplication::instance();
    FiltroEntrada*& filtro = filtroAtivo();
    if (bloquear) {
        if (filtro || !app)
            return;
        filtro = new FiltroEntrada;
        filtro->setParent(app);
        app->installEventFilter(filtro);
    } else if (filtro) {
        if (app)
            app->removeEventFilter(filtro);
        delete filtro;
        filtro = nullptr;
    }
}

bool entradaBloqueada()
{
    return filtroAtivo() != nullptr;
}

} // namespace pellurix::plataforma
