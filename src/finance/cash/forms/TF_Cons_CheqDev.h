#pragma once

#include "finance/cash/ChequeDevolvido.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QRadioButton;
class QTableWidget;

// "Consultar cheques devolvidos (F_Cons_CheqDev)": the returned cheques of a period, by return or
// settlement date, status and order; OK hands the chosen one to the register.
namespace pellurix {

class TF_Cons_CheqDev : public QDialog {
    Q_OBJECT
public:
    explicit TF_Cons_CheqDev(QWidget* pai = nullptr);

    qint64 ordemEscolhida() const;
    void Pesquisar();

    QDateEdit* C_De = nullptr;
    QDateEdit* C_Ate = nullptr;
    QRadioButton* RB_Devolucao = nullptr;
    QRadioButton* RB_Baixa = nullptr;
    QComboBox* C_Status = nullptr;
    QComboBox* C_Ordem = nullptr;
    QTableWidget* Grade = nullptr;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QList<ChequeDevolvido> m_linhas;
};

} // namespace pellurix
