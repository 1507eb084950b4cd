#pragma once

#include "finance/receivables_payables/ContasVencidasCliente.h"
#include "shared/forms/FormularioBase.h"

class QLabel;
class QTableWidget;

// "Display duplicatas a receber vencidas": the client's overdue receivables with their total, shown before
// a sale goes on. "OK F12" lets the sale go on (the caller then asks the right), "Cancelar ESC" stops it.
namespace pellurix {

class TF_DupRecebDisplayVencidas : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_DupRecebDisplayVencidas(const ExibicaoVencidas& exibicao, QWidget* pai = nullptr);

    // The display as the overdue check shows it: true when closed with OK.
    static bool exibir(const ExibicaoVencidas& exibicao);

    QLabel* Texto_Display = nullptr;
    QTableWidget* Grid = nullptr;
    QLabel* Painel_Valor_Total = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
};

} // namespace pellurix
