#pragma once

#include "shared/forms/TF_CadastroPadrao.h"

// "Administradora de Cartões (F_Ad_Cartoes)": the card administrators with their fee and days to deposit.
namespace pellurix {

class TF_Ad_Cartoes : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_Ad_Cartoes(QWidget* pai = nullptr);

    void LimpaCampos() override;
    // Leaving the days keeps their digits alone.
    void C_DiasExit();
};

// The look-up "Consultar administradoras de cartões (F_Cons_Ad_Cart)", registered under TF_Cons_Ad_Cart.
void registrarConsultaAdministradoras();

} // namespace pellurix
