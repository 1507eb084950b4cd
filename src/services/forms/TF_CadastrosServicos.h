#pragma once

#include "shared/forms/TF_CadastroPadrao.h"

#include <functional>

// The workshop's registers on the shared register screen: service groups and progress states of service
// orders (the services register, with its fiscal lists, is TF_Servicos).
namespace pellurix {

// The register screen of this folder: F12 on a record that is only shown saves it again only for a user
// who may alter it (the key still runs whatever its button's state).
class TF_CadastroOficina : public TF_CadastroPadrao {
    Q_OBJECT
public:
    using TF_CadastroPadrao::TF_CadastroPadrao;

    void BtnGravarClick() override;

protected:
    // False when F12 would rewrite a shown record for a user without the right to alter it.
    bool podeRegravar() const;
};

class TF_GrupoDeServicos : public TF_CadastroOficina {
    Q_OBJECT
public:
    explicit TF_GrupoDeServicos(QWidget* pai = nullptr);
};

// State 1 may be altered after a confirmation, never deleted.
class TF_AndamentoOS : public TF_CadastroOficina {
    Q_OBJECT
public:
    explicit TF_AndamentoOS(QWidget* pai = nullptr);

    void BtnNovoClick() override;
    void BtnEditarClick() override;
};

// Hands the three registers and the service-order screen to the main menu (`registrar(target, opener)`,
// each opened once) and installs the chooser of a service order's type and the partner summary.
void registrarTelasServicos(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix
