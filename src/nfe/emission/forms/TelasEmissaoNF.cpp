/*
 * Hands the NF-e save and the entry screen their dialogs and services as callbacks, so it has to
 * run before either needs them.
 */
#include "nfe/emission/forms/TelasEmissaoNF.h"

#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/forms/TF_NF220_Envia_Ou_Espelho.h"
#include "nfe/entry/RecuperacaoPedidosNF.h"
#include "nfe/entry/forms/TF_NF010_Dados_Entra.h"
#include "shared/dialogos/TF_Escolha.h"

namespace pellurix {

void registrarTelasEmissaoNF()
{
    nfe::definirDialogoEnvioNF(&TF_NF220_Envia_Ou_Espelho::perguntar);
    nfe::definirEscolhaTipoDocumentoNF([] {
        QString tipo;
        Escolhe_Tipo_Documento(0, tipo);
        return tipo;
    });
    // The factory builds a new ServicosEmissaoNF per call, owned by whoever receives it.
    TF_NF010_Dados_Entra::definirServicos([] { return std::make_unique<nfe::ServicosEmissaoNF>(); });
}

} // namespace pellurix
