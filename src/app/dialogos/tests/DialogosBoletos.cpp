#include "app/dialogos/tests/DialogosPrograma.h"
#include "finance/receivables_payables/boletos/forms/TF_DupRecebEmitirBoletaGraf.h"

namespace pellurix {

std::vector<Dialogo> dialogosBoletos()
{
    return { dialogo<TF_DupRecebEmitirBoletaGraf>("TF_DupRecebEmitirBoletaGraf") };
}

} // namespace pellurix
