#include "nfe/legacy/ServicosEntradaLegado.h"

#include "nfe/legacy/CabecalhoLegadoNF.h"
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
    // The items come before the recipient here: until a client is chosen they are checked against the recipient's
    // state the items tab shows (the issuing branch's by default), not refused for a state nobody typed yet.
    const bool semCliente = nota.cab.estado.trimmed().isEmpty();
    if (semCliente)
        nota.cab.estado = nota.cab.ufDestinatario;
    const bool conferidos = Valida_Itens(nota) == ResultadoValidaItens::Destinatario;
    if (semCliente)
        nota.cab.estado.clear();
    return conferidos;
}

bool ServicosEntradaLegado::validarDestinatario(NotaEntrada& nota)
{
    // Any refusal of the items stops here: a refused item must not reach the closing.
    Muda_Pagina(nota, PaginaCabecalho);
    return Valida_Itens(nota) == ResultadoValidaItens::ItensConferidos && Confere_Natureza_Legado(nota)
        && Valida_Cliente(nota);
}

} // namespace pellurix::nfe
