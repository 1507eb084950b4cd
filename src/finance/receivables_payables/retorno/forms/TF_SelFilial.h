#pragma once

#include "shared/dialogos/Entradas.h"
#include "shared/forms/FormularioBase.h"

#include <optional>

class QComboBox;
class QPushButton;

// "Selecionar Filial": the branch the bank credits of a return file are booked to.
namespace pellurix {

class TF_SelFilial : public FormularioBase, public DialogoEntrada {
    Q_OBJECT
public:
    explicit TF_SelFilial(QWidget* pai = nullptr);

    // The code before " - " of the selected item; nothing when the list is empty.
    std::optional<int> filialEscolhida() const;

    QDialog* janela() override { return this; }
    PedidoEntrada pedido() const override;
    QWidget* campoDigitacao() override { return nullptr; }
    void escolherOpcao(int indice) override;

    QComboBox* cbFilial = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancelar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
};

// The chosen branch, the logged one preselected; nothing when cancelled.
std::optional<int> Seleciona_Filial_Retorno();

} // namespace pellurix
