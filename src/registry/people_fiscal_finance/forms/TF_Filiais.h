#pragma once

#include "shared/forms/TF_CadastroPadrao.h"

class QLineEdit;

// The branch register screen: a new branch takes the settings of the branch typed in "Filial Clone".
namespace pellurix {

class TF_Filiais : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_Filiais(QWidget* pai = nullptr);

    void BtnGravarClick() override;
    void BtnNovoClick() override;
    void BtnEditarClick() override;
    void BtnExcluirClick() override;
    void LimpaCampos() override;
    // Leaving "Filial Clone": a code that is no branch lists the branches and keeps the focus there.
    bool C_CloneExit();

    QLineEdit* C_Clone = nullptr;

private:
    bool matriz() const;
    void clonar(int origem, int nova);
};

} // namespace pellurix
