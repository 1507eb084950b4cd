/*
 * Builds the instruction register by passing its declaration to the generic register form, and
 * gives the menu's registrar an opener under the name "TF_Instrucoes_Boleta", which must match the
 * menu's target.
 */
#include "finance/receivables_payables/boletos/forms/TF_Instrucoes_Boleta.h"

#include "finance/receivables_payables/boletos/CadastroInstrucoesBoleto.h"
#include "shared/forms/Formularios.h"

namespace pellurix {

TF_Instrucoes_Boleta::TF_Instrucoes_Boleta(QWidget* pai)
    : TF_CadastroPadrao(Cadastro_Instrucoes_Boleta(), pai)
{
}

void registrarCadastroInstrucoesBoleta(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrar(QStringLiteral("TF_Instrucoes_Boleta"), Abridor_Formulario<TF_Instrucoes_Boleta>());
}

} // namespace pellurix
