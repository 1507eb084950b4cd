/*
 * Chains the branch dialog to the settlement of a return file and passes on only the number of
 * receivables settled.
 */
#include "finance/receivables_payables/retorno/forms/BaixaViaRetorno.h"

#include "finance/receivables_payables/retorno/BaixaRetorno.h"
#include "finance/receivables_payables/retorno/forms/TF_SelFilial.h"

namespace pellurix {

int Baixa_Via_Retorno_Banco()
{
    const std::optional<int> filial = Seleciona_Filial_Retorno();
    if (!filial)
        return 0;
    return retorno::Baixa_Arquivo_Retorno(*filial).baixadas;
}

} // namespace pellurix
