#pragma once

#include "finance/cash/CopiaCheque.h"
#include "shared/forms/FormularioBase.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Cadastro de Copia de Cheques (F_CopiaDeCheques)": an own cheque with the payables it pays, saved,
// cancelled (reopening them), deleted and printed in text mode; the window binds the fields to CopiaCheque.
namespace pellurix {

class TF_CopiaDeCheques : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_CopiaDeCheques(QWidget* pai = nullptr);

    void BtnGravarClick();
    void BtnCancelarClick();
    void BtnNovoClick();
    void BtnEditarClick();
    void BtnExcluirClick();
    void BtnConsultarClick();
    void BtnCancelarChequeClick();
    void BtnImprimirTextoClick();
    void BtnImprimirGraficoClick();
    void BtnIncluirDuplicataClick();
    void BtnExcluirDuplicataClick();
    // Enter in a "Nr duplicata" cell: the payable of that document fills its line.
    void buscarDuplicata(int linha);

    void carregar(qint64 codigo);
    CopiaCheque copia() const;

    QLineEdit* C_Conta = nullptr;
    QLineEdit* C_Numero = nullptr;
    QComboBox* C_Tipo = nullptr;
    QLineEdit* C_Data = nullptr;
    QLineEdit* C_Valor = nullptr;
    QLineEdit* C_Nominal = nullptr;
    QLineEdit* C_TotalPagar = nullptr;
    QTableWidget* Duplicatas = nullptr;
    QPushButton* BtnGravar = nullptr;
    QPushButton* BtnCancelar = nullptr;
    QPushButton* BtnNovo = nullptr;
    QPushButton* BtnEditar = nullptr;
    QPushButton* BtnExcluir = nullptr;
    QPushButton* BtnConsultar = nullptr;
    QPushButton* BtnCancelarCheque = nullptr;
    QPushButton* BtnIncDuplic = nullptr;
    QPushButton* BtnExcDuplic = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void editando(bool sim);
    void mostrarLinhas(const QList<LinhaCopiaCheque>& linhas);

    qint64 m_codigo = 0;
    QString m_situacao = QStringLiteral("D");
};

// The look-up of the cheque copies ("TF_Cons_CopiaChq"), registered with the look-up seam.
void registrarConsultaCopiaCheques();

} // namespace pellurix
