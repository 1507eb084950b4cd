#pragma once

#include "shared/forms/TF_CadastroPadrao.h"

#include <functional>

// The product classification registers: each the register screen over its declaration.
namespace pellurix {

class TF_GruposDeProdutos : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_GruposDeProdutos(QWidget* pai = nullptr);
};

class TF_SubGruposDeProd : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_SubGruposDeProd(QWidget* pai = nullptr);
};

class TF_Medidas : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_Medidas(QWidget* pai = nullptr);
};

class TF_GrupoDeComissao : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_GrupoDeComissao(QWidget* pai = nullptr);
};

class TF_GrupoDePrecos : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_GrupoDePrecos(QWidget* pai = nullptr);
};

// Hands the screens of the product registry to the main menu: `registrar(target, opener)` once per screen.
// Each opens once (an open one is brought to the front); the price-group register first asks its
// consult right, which the menu does not.
void registrarTelasProdutos(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix
