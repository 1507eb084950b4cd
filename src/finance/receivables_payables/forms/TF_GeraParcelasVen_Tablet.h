#pragma once

#include "shared/forms/FormularioBase.h"

class QComboBox;
class QLabel;
class QLineEdit;

// "Gerar parcelas" of the tablet: count, plan (with its look-up), with or without a down payment, every N
// days or a day of the month. OK (or F12) answers the instalment text once the values pass their checks;
// Esc cancels.
namespace pellurix {

class TF_GeraParcelasVen_Tablet : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_GeraParcelasVen_Tablet(QWidget* pai = nullptr);

    // Shown modally, unfilled; the answer text (empty when cancelled).
    static QString perguntar();

    void confirmar();
    const QString& respostaParcelas() const { return m_respostaParcelas; }

    QLineEdit* C_Nro_parc = nullptr;
    QLineEdit* C_Plano = nullptr;
    QLineEdit* C_NomePlano = nullptr;
    QComboBox* C_ComEntrada = nullptr;
    QComboBox* C_Vencer_dias = nullptr;
    QLineEdit* C_Vencer = nullptr;
    QLabel* lbDias = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void escolherPlano();
    void mostrarNomePlano();

    QString m_respostaParcelas;
};

} // namespace pellurix
