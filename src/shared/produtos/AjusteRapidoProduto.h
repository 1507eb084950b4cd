#pragma once

#include <QString>
#include <functional>

// The quick stock and price adjustment of one product, which the product look-up offers beside its list. The
// stock screens install it at start; the look-up calls it for the product its list stands on.
namespace pellurix {

// Shows the adjustment for the product; true when something was saved (the caller refreshes its list).
using AberturaAjusteRapido = std::function<bool(const QString& codigoProduto)>;
void definirAjusteRapidoProduto(AberturaAjusteRapido abrir);
bool Ajuste_Rapido_Disponivel();
bool Abre_Ajuste_Rapido_Produto(const QString& codigoProduto);

} // namespace pellurix
