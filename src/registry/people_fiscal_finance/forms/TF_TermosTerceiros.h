#pragma once

#include "shared/forms/FormularioBase.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// The terms of use of the outside CNPJ and CEP services, accepted before every CNPJ look-up of the client
// register (the acceptance is not stored). OK only with the box ticked; Esc cancels.
namespace pellurix {

class TF_TermosTerceiros : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_TermosTerceiros(QWidget* pai = nullptr);

    void BtnOKClick();

    QPlainTextEdit* MemoTermos = nullptr;
    QCheckBox* cbConcordo = nullptr;
    QPushButton* BtnOK = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
};

// Shows the terms modally: true when the user agreed.
bool Aceita_Termos_Terceiros(QWidget* pai);

} // namespace pellurix
