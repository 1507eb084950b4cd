#pragma once

#include "shared/dialogos/Entradas.h"
#include "shared/forms/FormularioBase.h"

class QPushButton;

namespace pellurix {

class TEditRegras;

// The password change (F_MudarSenha): the current password says whose it is; the new one is typed
// twice and must be nobody else's.
class TF_MudarSenha : public FormularioBase, public DialogoEntrada {
    Q_OBJECT
public:
    explicit TF_MudarSenha(QWidget* pai = nullptr);
    void BtnOKClick();

    QDialog* janela() override { return this; }
    PedidoEntrada pedido() const override;
    QWidget* campoDigitacao() override;

    TEditRegras* cAtual = nullptr;
    TEditRegras* cNova = nullptr;
    TEditRegras* cConfirmar = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancelar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
};

} // namespace pellurix
