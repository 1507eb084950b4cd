/*
 * Closes the items' check when items come before the recipient: the weight is refreshed on either
 * pass, the page changes only while the recipient is unknown.
 */
#include "nfe/entry/ValidacaoItensNF.h"

#include "nfe/entry/UtilitariosItens.h"

namespace pellurix::nfe {

ResultadoValidaItens Fim_Valida_Itens_Legado(NotaEntrada& nota, bool destinatarioConhecido)
{
    AtualizaPesoProdutosNF(nota);
    if (destinatarioConhecido)
        return ResultadoValidaItens::ItensConferidos;
    Muda_Pagina(nota, PaginaCabecalho);
    return ResultadoValidaItens::Destinatario;
}

} // namespace pellurix::nfe
