/*
 * Lists the two bank slip dialogs the tests open; TF_Instrucoes_Boleta goes under
 * TF_CadastroPadrao, the base that stands for it.
 */
#include "app/dialogos/tests/DialogosPrograma.h"
#include "finance/receivables_payables/boletos/forms/TF_DupRecebEmitirBoletaGraf.h"
#include "finance/receivables_payables/boletos/forms/TF_Instrucoes_Boleta.h"

namespace pellurix {

std::vector<Dialogo> dialogosBoletos()
{
    return { dialogo<TF_DupRecebEmitirBoletaGraf>("TF_DupRecebEmitirBoletaGraf"),
        dialogo<TF_Instrucoes_Boleta>("TF_CadastroPadrao") };
}

} // namespace pellurix
