#pragma once

#include "finance/receivables_payables/DialogoParcelas.h"
#include "shared/dialogos/Entradas.h"
#include "shared/forms/FormularioBase.h"

class QComboBox;
class QLabel;
class QLineEdit;

// "Gerar parcelas": the operator gives the instalment count, plan, interval (every N days or a day of the
// month), start date and an optional down payment of a sale's total. F12 (or OK) gives the
// answer text once the values pass their checks; Esc cancels. Enter moves to the next field.
namespace pellurix {

class TF_GeraParcelasVen : public FormularioBase, public DialogoEntrada {
    Q_OBJECT
public:
    explicit TF_GeraParcelasVen(QWidget* pai = nullptr);

    // Dialogo_Gerar_Parcelas with this dialog: prefilled, shown, the answer text (empty when cancelled).
    static QString perguntar(const PreenchimentoParcelas& preenchimento);

    void preencher(const PreenchimentoParcelas& preenchimento);
    const QString& respostaParcelas() const { return m_respostaParcelas; }
    // The instalment value caption for the count typed.
    void recalculaParcelas();

    QLabel* lbValorTotal = nullptr;
    QLabel* lbValorParcela = nullptr;
    QLineEdit* c_ValorEntrada = nullptr;
    QLineEdit* codPlanoEntrada = nullptr;
    QLineEdit* C_Plano = nullptr;
    QLineEdit* C_Nro_parc = nullptr;
    QComboBox* C_Vencer_dias = nullptr;
    QLineEdit* C_Vencer = nullptr;
    QLineEdit* C_APartir = nullptr;

    QDialog* janela() override { return this; }
    PedidoEntrada pedido() const override;
    QWidget* campoDigitacao() override;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void confirmar();

    Decimal m_total;
    QString m_respostaParcelas;
};

} // namespace pellurix
