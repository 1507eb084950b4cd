#pragma once

#include <QString>

// The NF-e entry screen opened from the order consultation's "&Validar NFe": it takes the orders marked
// there (aChavesMarcadas) and goes back to the consultation's caller when it closes.
namespace pellurix {

// Needs NF-e enabled in the configuration and the right NF_EMITIR; origin "Pedido" or "Caixa". True when
// the screen was opened.
bool Abre_NFe_Do_Pedido(const QString& chave, const QString& numero, const QString& origem);

} // namespace pellurix
