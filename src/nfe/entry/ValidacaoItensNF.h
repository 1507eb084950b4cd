#pragma once

#include "nfe/entry/NotaEntrada.h"

// The items' check before the totals page: what it can fix itself (items of removed products dropped, a
// CFOP moved to the recipient's scope), what the user decides, what the tax authority would reject; then
// the nature of operation confirmed once, and the totals.
namespace pellurix::nfe {

enum class ResultadoValidaItens {
    Recusado, // told; the user stays on the items (or was sent to the recipient)
    ConfirmarNatureza, // the nature panel opens; its confirmation runs the check again
    Totais, // the totals page is shown
    // Items before the recipient (the previous screen's order):
    Destinatario, // the items passed on leaving them: the recipient page is shown
    ItensConferidos, // the items passed with the recipient known: the recipient's check comes next
};
ResultadoValidaItens Valida_Itens(NotaEntrada& nota);
// The end of the check in the items-before-recipient order: the weight; the recipient page after the first
// pass, or the recipient's check next after the second.
ResultadoValidaItens Fim_Valida_Itens_Legado(NotaEntrada& nota, bool destinatarioConhecido);

} // namespace pellurix::nfe
