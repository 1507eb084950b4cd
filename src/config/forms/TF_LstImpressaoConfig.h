#pragma once

#include "shared/forms/FormularioBase.h"

class QListWidget;
class QPushButton;

// Which print layouts the chooser offers on this workstation: "Layouts Visíveis" are offered, "Layouts
// Ocultos" are reached through "Mais opções". Saved into the given section of the machine INI.
namespace pellurix {

class TF_LstImpressaoConfig : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_LstImpressaoConfig(const QString& secao, QWidget* pai = nullptr);
    // Writes every layout's key; closes on success, stays open after the error message.
    bool BtnGravarClick();
    // Moves every item of one list to the other.
    void btnOcultarClick();
    void btnMostrarClick();

    QListWidget* lstVisiveis = nullptr;
    QListWidget* lstOcultos = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    QString m_secao;
};

} // namespace pellurix
