#pragma once

#include "shared/forms/TF_CadastroPadrao.h"

class QLineEdit;

// The client-group register (the price group's name beside its code, Enter in the code looking it up) and
// the four registers of the account family, which are the plain register screen.
namespace pellurix {

class TF_GruposDeClientes : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_GruposDeClientes(QWidget* pai = nullptr);

    void BtnConsultarClick() override;
    void BtnCancelarClick() override;
    void LimpaCampos() override;
    // Enter in the price-group code: its name when the code exists, else the price-group look-up.
    void C_GrupoKeyDown();

    QLineEdit* C_NomeGrupo = nullptr;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void mostrarNomeGrupo();
};

class TF_GruposDeContasCaixa : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_GruposDeContasCaixa(QWidget* pai = nullptr);
};

class TF_SubGruposDeContasCaixa : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_SubGruposDeContasCaixa(QWidget* pai = nullptr);
};

class TF_GruposDeSGdeContasCaixa : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_GruposDeSGdeContasCaixa(QWidget* pai = nullptr);
};

class TF_CentroDeCustos : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_CentroDeCustos(QWidget* pai = nullptr);
};

} // namespace pellurix
