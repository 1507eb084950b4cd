#pragma once

#include "shared/forms/FormularioBase.h"

namespace pellurix {

// A register screen of the menu tests, opened through the shared opening routine.
class TF_TesteCadastro : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_TesteCadastro(QWidget* pai = nullptr)
        : FormularioBase(QStringLiteral("F_TesteCadastro"), QStringLiteral("CADASTRO"), pai)
    {
    }
};

} // namespace pellurix
