#pragma once

#include "shared/consultas/Consultas.h"
#include "shared/forms/FormularioBase.h"

class QLineEdit;
class QPushButton;

// What every registry look-up shares: the search edit Edit_Consultar_Grid over the grid DBGridConsultar,
// OK and Cancel, the caller's set-up keys ("Tag", "Height", "Caption", "B_Cancelar.Enabled") and the keys
// of a look-up: Esc cancels (not while Cancel is disabled), Ctrl+F opens the product look-up unless the
// look-up says otherwise, and in the search edit Enter and the navigation keys move through the rows.
// Each look-up builds its own controls and says which Enter chooses.
namespace pellurix {

class TGrade3D;

class TF_ConsultaBase : public FormularioBase, public FormularioConsulta {
    Q_OBJECT
public:
    void ajustar(const QVariantMap& ajustes) override;
    int executar() override;

    QLineEdit* Edit_Consultar_Grid = nullptr;
    TGrade3D* DBGridConsultar = nullptr;
    QPushButton* B_Ok = nullptr;
    QPushButton* B_Cancelar = nullptr;

public slots:
    void reject() override;

protected:
    TF_ConsultaBase(const QString& nome, bool ctrlFAbreProdutos, QWidget* pai);

    // A set-up key the look-up itself knows; true when it took it (the others become properties).
    virtual bool ajusteProprio(const QString& chave, const QVariant& valor);
    // The modifiers a look-up's keys look at: Shift, Ctrl and Alt.
    static Qt::KeyboardModifiers modificadores(const QKeyEvent* evento);

    bool teclasProprias(QKeyEvent* evento) override;
    void teclasPadrao(int& tecla, Qt::KeyboardModifiers shift) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    bool m_ctrlFAbreProdutos;
};

} // namespace pellurix
