#include "shared/forms/FormularioBase.h"

#include "shared/forms/Aparencia.h"
#include "shared/forms/Formularios.h"
#include "shared/forms/Teclado.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>

namespace pellurix {

namespace {
// The key preview of the forms: a key goes first to the form of the control that has the focus.
struct PreVisualizacao : QObject {
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress || !alvo->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(alvo);
        auto* formulario = qobject_cast<FormularioBase*>(w->window());
        if (!formulario)
            return false;
        // Only the first delivery (to the focused control, or to the form when nothing has the focus);
        // the same key passed on to the parents is not previewed again.
        QWidget* foco = formulario->focusWidget();
        if (foco ? w != foco : w != formulario)
            return false;
        return formulario->previsualizarTecla(static_cast<QKeyEvent*>(evento));
    }
};

// The mouse wheel over a list or a number field the user did not click goes to the page it lies on (which
// scrolls), never to the field: passing over a combo must not change its value.
struct RodaSemFoco : QObject {
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() != QEvent::Wheel || !alvo->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(alvo);
        if (w->hasFocus() || !(qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)))
            return false;
        if (QWidget* pai = w->parentWidget())
            QCoreApplication::sendEvent(pai, evento);
        return true;
    }
};

template <class Filtro> void instalarFiltro()
{
    static QPointer<Filtro> filtro;
    if (!filtro && QCoreApplication::instance()) {
        filtro = new Filtro;
        filtro->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filtro);
    }
}

void instalarPreVisualizacao()
{
    instalarFiltro<PreVisualizacao>();
    instalarFiltro<RodaSemFoco>();
}
} // namespace

FormularioBase::FormularioBase(const QString& nome, const QString& tipo, QWidget* pai)
    : QDialog(pai)
    , m_tipo(tipo)
{
    setObjectName(nome);
    setAttribute(Qt::WA_DeleteOnClose, false);
    instalarPreVisualizacao();
}

FormularioBase::~FormularioBase()
{
    // The derived form's members are gone by now, yet the dialog still hides after this, and the field that
    // loses the focus then emits editingFinished: no signal of a child may reach the form's handlers any more
    // (a form destroyed while shown, as its main window closes, would run them on freed members).
    for (QObject* filho : findChildren<QObject*>())
        QObject::disconnect(filho, nullptr, this, nullptr);
}

bool FormularioBase::previsualizarTecla(QKeyEvent* evento)
{
    if (!Teclado_Liberado())
        return true;
    if (teclasProprias(evento))
        return true;
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    if (enter && !(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QWidget* campo = focusWidget();
        for (const auto& [alvo, acao] : m_enterNoCampo) {
            if (!campo || alvo != campo)
                continue;
            const QPointer<FormularioBase> aberto(this);
            const bool usado = acao();
            // The field's own action took the focus elsewhere, kept it or closed the form: Enter has been used.
            if (!aberto || usado || focusWidget() != campo)
                return true;
            break;
        }
    }
    int tecla = evento->key();
    teclasPadrao(tecla, evento->modifiers());
    return tecla != evento->key();
}

void FormularioBase::aoEnterNoCampo(QWidget* campo, std::function<void()> acao)
{
    m_enterNoCampo.emplace_back(campo, [acao = std::move(acao)] {
        acao();
        return false;
    });
}

void FormularioBase::validarAoEnter(QWidget* campo, std::function<bool()> valido)
{
    m_enterNoCampo.emplace_back(campo, [valido = std::move(valido)] { return !valido(); });
}

bool FormularioBase::teclasDeDialogo(QKeyEvent* evento, const QWidget* campoPrincipal)
{
    return teclasDeDialogo(
        evento, [this] { accept(); }, [this, campoPrincipal] { return focusWidget() == campoPrincipal; });
}

bool FormularioBase::teclasDeDialogo(
    QKeyEvent* evento, const std::function<void()>& confirmar, const std::function<bool()>& enterConfirma)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F12:
        confirmar();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!enterConfirma || !enterConfirma())
            return false;
        confirmar();
        return true;
    default:
        return false;
    }
}

bool FormularioBase::teclasProprias(QKeyEvent*)
{
    return false;
}

void FormularioBase::teclasPadrao(int& tecla, Qt::KeyboardModifiers shift)
{
    Enter_Como_Tab(this, tecla, shift);
}

void FormularioBase::aoAtivar()
{
    MudaCor_e_Padrao_Ao_Ativar(this, m_tipo);
}

bool FormularioBase::event(QEvent* evento)
{
    if (evento->type() == QEvent::WindowActivate) {
        // After the activation the focus settles; the appearance looks at the focused control.
        QMetaObject::invokeMethod(
            this, [this] { aoAtivar(); }, Qt::QueuedConnection);
    }
    return QDialog::event(evento);
}

void FormularioBase::keyPressEvent(QKeyEvent* evento)
{
    // A key no control took: Esc and Enter do not close the form by themselves.
    if (evento->key() == Qt::Key_Escape || evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void FormularioBase::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!m_bordaFixada) {
        m_bordaFixada = true;
        // A form designed taller or wider than the screen in use (1366 x 768 notebooks) opens within it,
        // before its size is fixed; its pages scroll where their contents need more.
        if (const QScreen* tela = screen(); tela && !isMaximized()) {
            const QSize cabe = size().boundedTo(tela->availableGeometry().size());
            if (cabe != size())
                resize(cabe);
        }
        EventoPadrao_FormCreate(this);
    }
}

} // namespace pellurix
