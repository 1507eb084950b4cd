#pragma once

#include "shared/dialogos/Entradas.h"
#include "shared/forms/FormularioBase.h"

class QListWidget;
class QPushButton;

// The table of the PIS/COFINS tax situations: one line per code with its description, positioned on the
// current code. Enter, F12 or a double click choose; Esc cancels.
namespace pellurix {

// Where the table opens when the current code is none of its lines.
enum class PosicaoCSTPisCofins {
    PrimeiraLinha, // on the first line (orders, CFOP register)
    NenhumaOuIsenta, // on no line, or on "07" (exempt) when there is no current code (NF-e entry)
};

class TF_NF999_PisCofins : public FormularioBase, public DialogoEntrada {
    Q_OBJECT
public:
    explicit TF_NF999_PisCofins(
        const QString& atual, PosicaoCSTPisCofins posicao = PosicaoCSTPisCofins::PrimeiraLinha, QWidget* pai = nullptr);

    // The code of the selected line; empty when no line is selected.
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

// The code chosen in the table; the current one when it is cancelled or confirmed without a line.
void Escolhe_CST_PisCofins(
    const QString& atual, QString& cst, PosicaoCSTPisCofins posicao = PosicaoCSTPisCofins::PrimeiraLinha);

} // namespace pellurix
