#include "shell/forms/VigiaTelaCheia.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace pellurix {

VigiaTelaCheia::VigiaTelaCheia(QObject* pai, std::function<void(bool)> aplicar)
    : QObject(pai)
    , m_aplicar(std::move(aplicar))
{
    qApp->installEventFilter(this);
}

VigiaTelaCheia::~VigiaTelaCheia()
{
    qApp->removeEventFilter(this);
}

void VigiaTelaCheia::definirDocumentos(QList<const QMetaObject*> documentos)
{
    m_documentos = std::move(documentos);
    atualizar();
}

bool VigiaTelaCheia::documento(const QWidget& janela) const
{
    for (const QMetaObject* classe : m_documentos)
        if (classe->cast(&janela))
            return true;
    return false;
}

bool VigiaTelaCheia::ocupada() const
{
    for (const QWidget* janela : QApplication::topLevelWidgets())
        if (janela->isVisible() && !janela->isMinimized() && documento(*janela))
            return true;
    return false;
}

void VigiaTelaCheia::atualizar()
{
    if (m_aplicar)
        m_aplicar(ocupada());
}

bool VigiaTelaCheia::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        // The event arrives with the window already in its new state (shown, hidden, minimised or not). A document
        // deleted while shown is a plain widget by the time it hides: its end is heard instead.
        if (objeto->isWidgetType() && static_cast<QWidget*>(objeto)->isWindow()
            && documento(*static_cast<QWidget*>(objeto))) {
            connect(objeto, &QObject::destroyed, this, &VigiaTelaCheia::atualizar, Qt::UniqueConnection);
            atualizar();
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace pellurix
