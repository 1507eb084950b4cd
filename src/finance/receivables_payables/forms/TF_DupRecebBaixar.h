/*
 * Declares a dialog whose fields are themselves the working data: valores() reads them, mostrar()
 * writes them back and BtnOkClick gathers them into the request. Between presses of OK, private
 * members keep the supplier answer and the chosen cheque. A refused request leaves the dialog open
 * with its entries.
 */
#pragma once

#include "finance/receivables_payables/BaixaDuplicata.h"
#include "finance/receivables_payables/forms/GrupoLancamentoBancario.h"
#include "shared/forms/FormularioBase.h"

#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// "Baixar duplicata receber": the settlement of one receivable, opened modally with its ORDEM and the value
// proposed as received. Accepted after a committed settlement.
namespace pellurix {

class TF_DupRecebBaixar : public FormularioBase {
    Q_OBJECT
public:
    TF_DupRecebBaixar(qint64 ordem, const QString& valorProposto, QWidget* pai = nullptr);

    void CalculaSubTotal();
    void C_SaldoDevedorExit();
    void CB_FormaPGExit();
    void BtnOkClick();
    void SB_ChequePreClick();
    void SB_FornecClick();
    void C_Conta_CaixaExit();

    QLineEdit* C_DataBaixa = nullptr;
    QLineEdit* C_Documento = nullptr;
    QLineEdit* C_Acrescimos = nullptr;
    QLineEdit* C_Desconto = nullptr;
    QLineEdit* C_SubTotalDoc = nullptr;
    QLineEdit* C_ValorPago = nullptr;
    QLineEdit* C_SaldoDevedor = nullptr;
    QComboBox* CB_FormaPG = nullptr;
    QGroupBox* GB_SaldoDevedor = nullptr;
    QLineEdit* C_VentoSDDevedor = nullptr;
    QGroupBox* GB_Favorecido = nullptr;
    QLineEdit* C_ChequePre = nullptr;
    QLineEdit* C_NomeEmitente = nullptr;
    QLineEdit* C_Fornec = nullptr;
    QLineEdit* C_NomeFornec = nullptr;
    GrupoLancamentoBancario* GB_LactoBancario = nullptr;
    QComboBox* C_Conta_Banc = nullptr;
    QComboBox* cbFilial = nullptr;
    QLineEdit* C_NrDocBanc = nullptr;
    QLineEdit* C_Conta_Caixa = nullptr;
    QLineEdit* C_NomeConta = nullptr;
    QLineEdit* C_Historico = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_cancelar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    ValoresBaixa valores() const;
    void mostrar(const ValoresBaixa& v);

    qint64 m_ordem = 0;
    // Empty while no answer is held, otherwise the yes or no returned by the last OK. It is sent
    // with the next request, and changing the payment form empties it.
    std::optional<bool> m_favorecer;
    // Key of the cheque picked in SB_ChequePreClick, 0 until one is picked; a cancelled search
    // keeps the earlier key.
    qint64 m_chequeFavorecido = 0;
};

} // namespace pellurix
