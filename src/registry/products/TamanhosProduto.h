#pragma once

#include "registry/products/ComandosProduto.h"

#include <QStringList>

// The sizes (TAMANHOS) the product form offers, and adding or removing one from the form.
namespace pellurix {

// The size list's items: each size padded to 5, in code order.
QStringList Itens_Tamanhos();

// True when the size (upper-cased, as typed) is registered.
bool Tamanho_Cadastrado(const QString& tamanho);
// Adds the size with the next code in a unit of work of its own; the failure's box otherwise.
std::optional<FalhaComando> Inclui_Tamanho(const QString& tamanho);

// Removes the size chosen in the list. A size no product uses goes; one used only by the product on the
// screen moves that product to size 1 first; one used by any other product stays (refusal with
// `recusado`). An error rolls back and keeps the size.
struct ExclusaoTamanho {
    bool excluido = false;
    bool recusado = false;
    std::optional<FalhaComando> falha;
};
ExclusaoTamanho Exclui_Tamanho(const QString& itemDaLista, const QString& produtoNaTela);

} // namespace pellurix
