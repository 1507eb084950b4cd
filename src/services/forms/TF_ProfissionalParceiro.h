#pragma once

#include "services/EntradaOS.h"
#include "shared/forms/FormularioBase.h"

class QLineEdit;
class QPushButton;

// The partner-professional summary of the beauty-salon mode, shown before a service order is saved: the
// order's totals, one line per technician with his commission, the salon's share and the cash date
// (editable when the order is settled on saving). F12 confirms; Esc and F9 refuse.
namespace pellurix {

class TF_ProfissionalParceiro : public FormularioBase {
    Q_OBJECT
public:
    TF_ProfissionalParceiro(const ResumoParceiroOS& resumo, const TotaisOS& totais, bool dataEditavel,
        const QDate& data, QWidget* pai = nullptr);

    // Shown modally; true when confirmed, `data` then takes the date of the cash day field.
    static bool confirmar(const ResumoParceiroOS& resumo, const TotaisOS& totais, bool dataEditavel, QDate& data);

    QLineEdit* edDtCaixa = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnNao = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
};

} // namespace pellurix
