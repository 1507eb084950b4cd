#pragma once

#include "shared/cadastro/Cadastro.h"

// The register of the instruction texts the own bank slips print (table INSTRUCAO_BCO): one upper-case text per
// code. A new text takes its code from the generator GEN_INSTRUCAO_BCO_CODIGO, so two workstations saving at once
// never take the same code; the slip form and the bank settings refer to the texts by their codes.
namespace pellurix {

DefinicaoCadastro Cadastro_Instrucoes_Boleta();

} // namespace pellurix
