#pragma once

#include "shared/core/Decimal.h"
#include "shared/forms/FormularioBase.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

// "Baixa de documentos marcados": the marked payables settled at once, with one date, one cash account, one set
// of payment forms and a surcharge and discount for the batch.
namespace pellurix {

class GradeFormasPagar;

class TF_DupPagarBaixarMarcadas : public FormularioBase {
    Q_OBJECT
public:
    TF_DupPagarBaixarMarcadas(QList<qint64> chaves, const Decimal& totalMarcado, QWidget* pai = nullptr);

    void Calcula_Total_Pagar();
    void Btn_ConfirmarClick();

    QLineEdit* C_Acres_Valor = nullptr;
    QLineEdit* C_Acres_Percent = nullptr;
    QLineEdit* C_Desc_Valor = nullptr;
    QLineEdit* C_Desc_Percent = nullptr;
    QLabel* L_MarcarTotal = nullptr;
    QLabel* L_TotalPagar = nullptr;
    QLineEdit* C_Data_Pago = nullptr;
    QLineEdit* C_Conta_Caixa = nullptr;
    QLineEdit* C_NomeConta = nullptr;
    GradeFormasPagar* Formas = nullptr;
    QPushButton* Btn_Confirmar = nullptr;
    QPushButton* Btn_Fechar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void mostrarNomeConta();

    QList<qint64> m_chaves;
    Decimal m_marcado;
};

} // namespace pellurix
