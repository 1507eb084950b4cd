#pragma once

#include "finance/cash/ConsultaMovimentoBancario.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

// "Consultar movimento bancário (F_Cons_MovBanc)": the movements of an account (or all) over a period, the
// marks with their total, the settlement of the marked rows and its cancellation; OK hands the current row
// to the bank movement register.
namespace pellurix {

class TF_Cons_MovBanc : public QDialog {
    Q_OBJECT
public:
    explicit TF_Cons_MovBanc(const QString& contaDoCadastro, QWidget* pai = nullptr);

    qint64 chaveEscolhida() const;
    void Filtra_Movimento();
    void Marca_Desmarca_Movimento();
    void BtnBaixarClick();

    QComboBox* C_Conta = nullptr;
    QDateEdit* C_De = nullptr;
    QDateEdit* C_Ate = nullptr;
    QTableWidget* Grade = nullptr;
    QPushButton* BtnMarcar = nullptr;
    QPushButton* BtnBaixar = nullptr;
    QLabel* L_SaldoMarcado = nullptr;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void mostrarLinhas();
    void linhaAtualMudou();
    const LinhaMovimentoBancario* atual() const;

    QList<LinhaMovimentoBancario> m_linhas;
    QList<bool> m_marcas;
    Decimal m_totalMarcado;
};

} // namespace pellurix
