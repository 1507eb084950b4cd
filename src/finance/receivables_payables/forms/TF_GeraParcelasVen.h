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
    // The instalment value caption for the count typed (Calcula_Valor_Parcelas).
    void recalculaParcelas();
    // The first due date of the rule and the day or days typed (Calcula_Primeiro_Vencimento).
    void recalculaVencimento();
    // The rule chosen: the day or days and the captions of the rule.
    void C_Vencer_diasChange();
    // Leaving the first date: a day of the month rule takes its day; a past date becomes today.
    void C_APartirExit();

    QLabel* lbValorTotal = nullptr;
    QLabel* lbValorParcela = nullptr;
    QLabel* lbPrimeira = nullptr;
    QLabel* lbDias = nullptr;
    QLabel* lbPrimeiraEm = nullptr;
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
