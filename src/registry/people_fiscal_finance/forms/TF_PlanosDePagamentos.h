#pragma once

#include "shared/forms/TF_CadastroPadrao.h"

// The payment-plan register screen.
namespace pellurix {

class TF_PlanosDePagamentos : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_PlanosDePagamentos(QWidget* pai = nullptr);

    // The standard plans stay; a confirmed delete takes the employees' commission rows of the plan along.
    void BtnExcluirClick() override;
    void LimpaCampos() override;
};

} // namespace pellurix
