#pragma once

#include "shared/forms/TF_CadastroPadrao.h"

class QLineEdit;

// The bank register and the bank-account register screens.
namespace pellurix {

class TF_Bancos : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_Bancos(QWidget* pai = nullptr);
};

class TF_ContasBancarias : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_ContasBancarias(QWidget* pai = nullptr);

    void LimpaCampos() override;
    void BtnConsultarClick() override;
    void BtnCancelarClick() override;
    // Enter in the bank number: its name, or the bank look-up when the number is empty or unknown.
    void C_NumBancoEnter();

    QLineEdit* C_NomeBanco = nullptr;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void mostrarNomeBanco();
};

} // namespace pellurix
