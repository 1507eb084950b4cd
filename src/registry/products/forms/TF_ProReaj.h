#pragma once

#include "shared/forms/FormularioBase.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Reajuste Preço (%)": the readjustment of sale and cost prices by a percentage, for every product, a
// supplier, group, sub-group, product, or by a new foreign-currency rate. Accepted after prices changed.
namespace pellurix {

class TF_ProReaj : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_ProReaj(QWidget* pai = nullptr);

    void ReajustePorClick();
    void BtnCodigoClick();
    void C_CodigoExit();
    void BtnOKClick();
    int escopo() const;

    QButtonGroup* ReajustePor = nullptr;
    QCheckBox* CheckVenda = nullptr;
    QCheckBox* CheckCusto = nullptr;
    QGroupBox* GB_Codigo = nullptr;
    QLineEdit* C_Codigo = nullptr;
    QLineEdit* C_Nome = nullptr;
    QPushButton* BtnCodigo = nullptr;
    QLineEdit* RealEdit_Percentual = nullptr;
    QLabel* L_Status = nullptr;
    QLabel* L_Itens = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancelar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
};

} // namespace pellurix
