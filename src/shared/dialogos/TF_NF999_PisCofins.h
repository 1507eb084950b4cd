#pragma once

#include "shared/dialogos/Entradas.h"
#include "shared/forms/FormularioBase.h"

class QListWidget;
class QPushButton;

// The table of the PIS/COFINS tax situations: one line per code with its description, positioned on the
// current code. Enter, F12 or a double click choose; Esc cancels.
namespace pellurix {

class TF_NF999_PisCofins : public FormularioBase, public DialogoEntrada {
    Q_OBJECT
public:
    explicit TF_NF999_PisCofins(const QString& atual, QWidget* pai = nullptr);

    QString escolhido() const;

    QDialog* janela() override { return this; }
    PedidoEntrada pedido() const override;
    QWidget* campoDigitacao() override { return nullptr; }
    void escolherOpcao(int indice) override;

    QListWidget* ListaCST = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancelar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
};

// The code chosen in the table; the current one when it is cancelled.
void Escolhe_CST_PisCofins(const QString& atual, QString& cst);

} // namespace pellurix
