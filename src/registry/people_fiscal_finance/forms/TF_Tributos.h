#pragma once

#include "registry/people_fiscal_finance/forms/TF_CadastroPorFilial.h"

// The tax codes of the fiscal printer, per branch (TRIBUTOS). The code is typed on a new row only;
// Alterar changes the rate.
namespace pellurix {

class TF_Tributos : public TF_CadastroPorFilial {
    Q_OBJECT
public:
    explicit TF_Tributos(QWidget* pai = nullptr);

    void LimpaCampos() override;
    void BtnNovoClick() override;
    void BtnEditarClick() override;
    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void BtnExcluirClick() override;
    void BtnConsultarClick() override;
};

} // namespace pellurix
