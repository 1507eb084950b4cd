#pragma once

#include "finance/receivables_payables/BaixaPagar.h"
#include "shared/forms/FormularioBase.h"

#include <optional>

class QLineEdit;
class QPushButton;

// "Baixar documento": the settlement of one payable. Stores nothing until confirmed; then the whole settlement
// in one unit of work, and the dialog closes with OK holding its result.
namespace pellurix {

class GradeFormasPagar;

class TF_DupPagarBaixa : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_DupPagarBaixa(qint64 chave, QWidget* pai = nullptr);

    void BtnOkClick();
    void Calcula_Valor_Pagamento();
    const std::optional<TDadosBaixaCtaPagar>& resultado() const { return m_resultado; }

    QLineEdit* C_Data = nullptr;
    QLineEdit* C_ValorDocumento = nullptr;
    QLineEdit* C_Acrescimos = nullptr;
    QLineEdit* C_Descontos = nullptr;
    QLineEdit* C_Valor = nullptr;
    QLineEdit* C_CtaCx = nullptr;
    QLineEdit* C_DescrCtaCx = nullptr;
    GradeFormasPagar* Formas = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancelar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void mostrarNomeConta();

    qint64 m_chave = 0;
    std::optional<TDadosBaixaCtaPagar> m_resultado;
};

// Runs the dialog for the payable: its result when the user confirmed and the settlement was stored.
std::optional<TDadosBaixaCtaPagar> BaixarDuplicataPagar(qint64 chave);

} // namespace pellurix
