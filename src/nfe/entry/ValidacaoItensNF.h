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
};
ResultadoValidaItens Valida_Itens(NotaEntrada& nota);

} // namespace pellurix::nfe
