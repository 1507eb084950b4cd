#pragma once

#include "shared/dialogos/Entradas.h"
#include "shared/forms/FormularioBase.h"

class QComboBox;
class QPushButton;

// The bank (bearer) of the own bank slips, chosen before the slips of the marked receivables are issued.
namespace pellurix {

class TF_SelecionaPortador : public FormularioBase, public DialogoEntrada {
    Q_OBJECT
public:
    explicit TF_SelecionaPortador(QWidget* pai = nullptr);

    // The item whose first three characters are the code; the first item when none is.
    void preseleciona(const QString& codigo);
    // The first three characters of the selected item.
    QString codigoEscolhido() const;

    QDialog* janela() override { return this; }
    PedidoEntrada pedido() const override;
    QWidget* campoDigitacao() override { return nullptr; }
    void escolherOpcao(int indice) override;

    QComboBox* CB_Portador = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancelar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
};

// The chosen bank's code ("001", "237", "422"), `codigo` preselected; empty when cancelled.
QString Seleciona_Portador(const QString& codigo);

} // namespace pellurix
