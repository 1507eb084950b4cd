#pragma once

#include "finance/receivables_payables/ParcelamentoDuplicata.h"
#include "shared/forms/FormularioBase.h"

class QLineEdit;

// "Gerar parcelas (F_GeraParcelasDupRec)": the client, total, count, first due date and base number of the
// split of a receivable. "OK F12" closes it once the fields pass their checks; "Cancelar ESC" closes it
// cancelled. Enter moves to the next field; in the client field it looks the code up first.
namespace pellurix {

class TF_GeraParcelasDupRec : public FormularioBase {
    Q_OBJECT
public:
    // Prefilled: "0010 - JOAO", the receivable's amount, 2 instalments, today + 30 days, its number.
    TF_GeraParcelasDupRec(const QString& cliente, const QString& total, const QString& base, QWidget* pai = nullptr);

    PedidoParcelamento pedido() const;
    // Enter in the client field: the digits as a client code, written "0010 - NAME", or the look-up.
    void Edit1Enter();
    void BtnOKClick();

    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* C_NroBase = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
};

// Dialogo_Parcelar_Duplicata: the dialog shown with its defaults; the fields, or none when cancelled.
std::optional<PedidoParcelamento> Dialogo_Parcelar_Duplicata(
    const QString& cliente, const QString& total, const QString& base);

} // namespace pellurix
