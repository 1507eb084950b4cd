#pragma once

#include "shared/dialogos/Entradas.h"
#include "shared/forms/FormularioBase.h"

class QPushButton;

// "Tipo documento": the salesperson confirms whether he is including an order or a quote. 1 (or the
// button "&1 - Pedido") answers "PED", 2 answers "ORC", Esc leaves the answer empty; Enter moves to the
// next button.
namespace pellurix {

class TF_VenOrcaConfirma : public FormularioBase, public DialogoEntrada {
    Q_OBJECT
public:
    explicit TF_VenOrcaConfirma(QWidget* pai = nullptr);

    // Shows the dialog with the focus on the button of `tipoAtual` ("PED" or "ORC"); the answer.
    static QString perguntar(const QString& tipoAtual, QWidget* pai = nullptr);

    QString sTipoDocConfirmado;
    QPushButton* BtnPedido = nullptr;
    QPushButton* BtnOrcamento = nullptr;

    QDialog* janela() override { return this; }
    PedidoEntrada pedido() const override;
    QWidget* campoDigitacao() override { return nullptr; }
    void escolherOpcao(int indice) override;
    int teclaConfirmar() const override;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void escolhe(const QString& tipo);
    int m_opcao = 0;
};

} // namespace pellurix
