#pragma once

#include <functional>

// The preferred-printer window ("Configurar Impressora Preferencial"), opened by a graphic print that finds no
// printer to print on. The configuration screens install it at start, so that the screens that print need not
// know them.
namespace pellurix {

void definirJanelaImpressoraPreferencial(std::function<void()> janela);

// Opens the window modally; false when none is installed (nothing is opened).
bool Abre_Impressora_Preferencial();

} // namespace pellurix
