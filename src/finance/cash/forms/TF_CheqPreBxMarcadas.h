#pragma once

#include "shared/core/Decimal.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QRadioButton;

// "Baixa de Cheques pré-datados marcados": where the cheques marked in the look-up went, a bank account
// (one credit each) or a supplier, and on which date.
namespace pellurix {

class TF_CheqPreBxMarcadas : public QDialog {
    Q_OBJECT
public:
    TF_CheqPreBxMarcadas(QList<qint64> chaves, const Decimal& totalMarcado, QWidget* pai = nullptr);

    void Baixar();

    QRadioButton* RB_Deposito = nullptr;
    QRadioButton* RB_Fornecedor = nullptr;
    QComboBox* C_Deposito = nullptr;
    QLineEdit* C_CCaixa = nullptr;
    QLineEdit* C_Fornec = nullptr;
    QLineEdit* C_DataBaixa = nullptr;
    QLineEdit* C_Filial = nullptr;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void destinoMudou();

    QList<qint64> m_chaves;
    Decimal m_total;
};

} // namespace pellurix
