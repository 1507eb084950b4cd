#pragma once

#include "finance/receivables_payables/LancamentoBancarioBaixa.h"

#include <QGroupBox>

class QComboBox;
class QLineEdit;

// The "Lançamento Bancário" group of the receivables' settlements (one receivable, or the marked ones): the store's
// bank account, the branch, the document number, the cash-plan account with its name, and the history.
namespace pellurix {

class GrupoLancamentoBancario : public QGroupBox {
public:
    explicit GrupoLancamentoBancario(QWidget* pai);

    LancamentoBancarioBaixa lancamento() const;
    // Leaving the cash-plan account: its name, which is proposed as the history.
    void C_Conta_CaixaExit();
    // Enter in the cash-plan account: an unknown one opens the cash accounts' look-up.
    void C_Conta_CaixaEnter();

    QComboBox* C_Conta_Banc = nullptr;
    QComboBox* cbFilial = nullptr;
    QLineEdit* C_NrDocBanc = nullptr;
    QLineEdit* C_Conta_Caixa = nullptr;
    QLineEdit* C_NomeConta = nullptr;
    QLineEdit* C_Historico = nullptr;
};

} // namespace pellurix
