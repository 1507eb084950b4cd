#pragma once

#include "shared/dialogos/Entradas.h"
#include "shared/forms/FormularioBase.h"

class QLabel;
class QPushButton;

namespace pellurix {

class TEditRegras;

// The amount input dialog (F_Valor): big digits, a decimal comma, an optional leading sign.
class TF_Valor : public FormularioBase, public DialogoEntrada {
    Q_OBJECT
public:
    explicit TF_Valor(QWidget* pai = nullptr);

    QDialog* janela() override { return this; }
    PedidoEntrada pedido() const override;
    QWidget* campoDigitacao() override;

    QLabel* Label1 = nullptr;
    TEditRegras* C_Valor = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancelar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
};

// Asks for an amount. `resultado` is emptied first and receives the typed text when confirmed. The
// window is placed at left/top when either is not 0, otherwise centred.
void Digita_Valor(const QString& titulo, const QString& rotulo, int esquerda, int topo, QString& resultado);

} // namespace pellurix
