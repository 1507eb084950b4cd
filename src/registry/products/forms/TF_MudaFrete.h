#pragma once

#include "shared/forms/FormularioBase.h"

class QLineEdit;
class QPushButton;

// "Mudar valor frete": a freight percentage set on the price rows of three code ranges, their prices
// recomputed from the purchase prices.
namespace pellurix {

class TF_MudaFrete : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_MudaFrete(QWidget* pai = nullptr);

    void BtnGravarClick();

    QLineEdit* C_Grupo = nullptr;
    QLineEdit* C_GrupoFinal = nullptr;
    QLineEdit* C_For = nullptr;
    QLineEdit* C_ForFinal = nullptr;
    QLineEdit* C_Preco = nullptr;
    QLineEdit* C_PrecoFinal = nullptr;
    QLineEdit* C_Frete = nullptr;
    QPushButton* BtnGravar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
};

} // namespace pellurix
