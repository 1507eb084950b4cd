#pragma once

#include "shared/forms/TF_CadastroPadrao.h"

class QLineEdit;

namespace pellurix {

// The chart of cash accounts: the register screen with the names of the account's three groups beside
// their codes, and the direction that keeps revenue and expense apart.
class TF_ContasCaixa : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_ContasCaixa(QWidget* pai = nullptr);

    void BtnEditarClick() override;
    void BtnExcluirClick() override;
    void BtnConsultarClick() override;
    void BtnCancelarClick() override;
    void LimpaCampos() override;

    void C_TipoChange();
    void C_DespesaClick();
    // Enter in a group field: its name when the code exists, else the group's look-up.
    void grupoEnter(const QString& controle);

    QLineEdit* C_NomeGrupoDeContas = nullptr;
    QLineEdit* C_NomeSubGrupoDecontas = nullptr;
    QLineEdit* C_NomeGrSubGrContas = nullptr;
    QLineEdit* C_TipoExtenso = nullptr;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void mostrarNomes();
};

} // namespace pellurix
