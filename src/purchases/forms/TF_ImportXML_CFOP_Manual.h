#pragma once

#include "shared/forms/FormularioBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "CFOP (Natureza de Operação)": one CFOP typed or looked up, accepted only when NAT_OPER has it.
namespace pellurix::compras {

class TF_ImportXML_CFOP_Manual : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_ImportXML_CFOP_Manual(const QString& legenda, QWidget* pai = nullptr);

    // The CFOP accepted ("5,102"); empty until OK.
    QString cfop() const;

    QLabel* LCaption = nullptr;
    QLineEdit* C_CFOP = nullptr;
    QPushButton* btnConsultar = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void confirmar();
};

// The dialog with that caption; the CFOP accepted, empty when cancelled.
QString Pede_CFOP_Manual(const QString& legenda, QWidget* pai = nullptr);

} // namespace pellurix::compras
