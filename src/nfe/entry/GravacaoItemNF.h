#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <functional>

// Saving the item of the editor into the NF's item grid: its checks in order (the first refusal stops,
// nothing written), the row's values (bases, ICMS, IPI, FCP, order) and the differentiated PIS/COFINS base's
// lock of the closing's amounts; and the small dialogs of the bases and of the PIS/COFINS CST.
namespace pellurix::nfe {

// value − value × percentage / 100.
Decimal Aplica_Reducao_BC(const Decimal& percentual, const Decimal& valor);

// Grava_Item: true when the row was written. `abrirEditorCST` is what "Voltar" of the CST/CSOSN rules opens.
bool Grava_Item(NotaEntrada& nota, const std::function<void()>& abrirEditorCST = {});

// The PIS/COFINS base dialog: prefilled with the item's bases, else the row's value with discount.
struct BasesPisCofins {
    Decimal pis;
    Decimal cofins;
};
BasesPisCofins Bases_PisCofins_Iniciais(const NotaEntrada& nota, const Decimal& valorComDesconto);
// Leaving the PIS base: copied into a zero COFINS base.
void Sai_Base_Pis(BasesPisCofins& bases);
// "Quero Zerar a Base de Cálculo": zero bases, CST 08 and zero rates on the item.
void Zera_Base_PisCofins(NotaEntrada& nota);
// The ICMS base dialog's initial value.
Decimal Base_ICMS_Inicial(const NotaEntrada& nota, const Decimal& valorComDesconto);

} // namespace pellurix::nfe
