#include "nfe/legacy/ServicosEntradaLegado.h"

#include "nfe/entry/GravacaoItemNF.h"
#include "nfe/entry/ValidacaoDestinatarioNF.h"
#include "nfe/entry/ValidacaoItensNF.h"

// The previous screen's page checks and item save, on the shared cores with the previous family's policy.
namespace pellurix::nfe {

bool ServicosEntradaLegado::gravarItem(NotaEntrada& nota)
{
    return Grava_Item(nota);
}

bool ServicosEntradaLegado::validarItens(NotaEntrada& nota)
{
    Muda_Pagina(nota, PaginaItens);
    return Valida_Itens(nota) == ResultadoValidaItens::Destinatario;
}

bool ServicosEntradaLegado::validarDestinatario(NotaEntrada& nota)
{
    // Any refusal of the items stops here: a refused item must not reach the closing.
    Muda_Pagina(nota, PaginaCabecalho);
    return Valida_Itens(nota) == ResultadoValidaItens::ItensConferidos && Valida_Cliente(nota);
}

} // namespace pellurix::nfe
