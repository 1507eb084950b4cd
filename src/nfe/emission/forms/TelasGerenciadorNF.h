#pragma once

#include "nfe/emission/GerenciadorNFeAcoes.h"

#include <QString>
#include <functional>

// Installs what the NF-e after emission needs of the screen: the waiting pause, the manager as the entry
// form's, and the correction letter's notice: a menu target ("TF_NF999_CCe_Aviso", behind the right NFE_CCE)
// and the entry form's other function "02".
namespace pellurix {

void registrarTelasGerenciadorNF(const std::function<void(const QString&, std::function<void()>)>& registrar);

// The entry forms' manager button: the manager shown modally for its opener, its answer.
QString Abre_Gerenciador_NF(const nfe::OrigemGerenciadorNF& origem = {});

} // namespace pellurix
