#pragma once

#include "shared/forms/TF_CadastroPadrao.h"

#include <functional>

// "Instrucões Boleta (F_Instrucoes_Boleta)": the register of the slips' instruction texts, an MDI child of the main
// menu. Everything it does is the register's declaration (Cadastro_Instrucoes_Boleta); Consultar opens the
// instruction look-up.
namespace pellurix {

class TF_Instrucoes_Boleta : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_Instrucoes_Boleta(QWidget* pai = nullptr);
};

// The menu's "Cadastro de Instruções Boletas" (target "TF_Instrucoes_Boleta").
void registrarCadastroInstrucoesBoleta(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix
