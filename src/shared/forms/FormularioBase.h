#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <utility>
#include <vector>

class QKeyEvent;

// The base of every form of the system. A form names itself (objectName "F_...", the name the key
// conventions look at), says its kind ("CADASTRO", "CONSULTA", "DIALOGO_IMPRESSAO") and gets:
// - keys previewed before its controls, in the order of the system: Teclado_Liberado, the form's own
//   keys (teclasProprias), then the shared routine (teclasPadrao: Enter_Como_Tab unless overridden);
// - the appearance applied each time it becomes active (a failure reported once a day);
// - a fixed, single border (EventoPadrao_FormCreate) once shown.
// Esc does nothing unless the form says so (a dialog closes on Esc only when its own keys do it).
//
//     class TF_Exemplo : public FormularioBase {
//     public:
//         TF_Exemplo(QWidget* pai = nullptr) : FormularioBase(QStringLiteral("F_Exemplo"), QStringLiteral("CADASTRO"),
//         pai) { ... }
//     protected:
//         bool teclasProprias(QKeyEvent* e) override { if (e->key() == Qt::Key_F12) { gravar(); return true; } return
//         false; }
//     };
namespace pellurix {

class FormularioBase : public QDialog {
    Q_OBJECT
public:
    FormularioBase(const QString& nome, const QString& tipo, QWidget* pai = nullptr);
    ~FormularioBase() override;

    const QString& tipoFormulario() const { return m_tipo; }

    // Called by the key preview; public so that a scripted run can feed keys the same way.
    bool previsualizarTecla(QKeyEvent* evento);

protected:
    // The form's own keys; true when the key was consumed.
    virtual bool teclasProprias(QKeyEvent* evento);
    // The shared routine that handles the other keys; a key it consumed becomes TeclaNeutra.
    virtual void teclasPadrao(int& tecla, Qt::KeyboardModifiers shift);
    // Appearance on activation (MudaCor_e_Padrao_Inicial_DosObjetos with the form's kind).
    virtual void aoAtivar();
    // The keys of a one-field dialog: Esc cancels, F12 confirms, Enter in its main field confirms.
    bool teclasDeDialogo(QKeyEvent* evento, const QWidget* campoPrincipal);
    // The same keys for any dialog: F12 runs `confirmar`, Enter runs it too where `enterConfirma` says so
    // (never when it is empty), Esc cancels.
    bool teclasDeDialogo(
        QKeyEvent* evento, const std::function<void()>& confirmar, const std::function<bool()>& enterConfirma = {});

    // What Enter in a field does (a code looked up, a look-up opened) before Enter moves on to the next
    // field; the key preview moves the focus first otherwise, and the field never sees its Enter.
    void aoEnterNoCampo(QWidget* campo, std::function<void()> acao);
    // The same for a field checked on Enter: while `valido` says no (it has told the user why), Enter stays on
    // the field.
    void validarAoEnter(QWidget* campo, std::function<bool()> valido);

    bool event(QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    QString m_tipo;
    bool m_bordaFixada = false;
    // Each field's action on Enter; true when it used Enter up.
    std::vector<std::pair<QPointer<QWidget>, std::function<bool()>>> m_enterNoCampo;
};

} // namespace pellurix
