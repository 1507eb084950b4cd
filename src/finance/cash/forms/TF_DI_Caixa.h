#pragma once

#include "shared/forms/FormularioBase.h"

class QLineEdit;

// "Fechamento de caixa": the 80-column closing report of a date and branch, previewed or printed.
namespace pellurix {

class TF_DI_Caixa : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_DI_Caixa(QWidget* pai = nullptr);

    void BtnImprimirClick();
    void C_FilialExit();

    QLineEdit* C_Caixa = nullptr;
    QLineEdit* C_Filial = nullptr;
    QLineEdit* C_NomeFilial = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
};

} // namespace pellurix
