#pragma once

#include "shared/core/Decimal.h"

#include <QString>
#include <optional>

// The stock check of an order at saving (ValidarEstoque, run for every product of the order when selling
// without stock is not allowed): each product's quantity on the order against the stock branch's column.
// It runs before the save's unit of work, since a shortage is told to the user.
namespace pellurix {

struct PedidoParaGravar;

struct FaltaEstoque {
    QString texto;
    QString titulo;
};

// The first product short in the stock branch, or nothing. A product linked to another one (PRODUTO_BAIXA)
// is compared with that one's stock; services and the waiter's charge move no stock and are never short.
// While a saved order is altered (`chaveSalva` above 0) its own saved quantity counts as available again
// when its save took it from stock (not a quote, not a restaurant table's open order). Quotes are never short.
std::optional<FaltaEstoque> Falta_Estoque_Pedido(const PedidoParaGravar& pedido, qint64 chaveSalva = 0);

// The shortage of a product as the user is told it: the branch, the product's name, what is missing.
FaltaEstoque Mensagem_Falta_Estoque(
    const QString& produto, const Decimal& vendida, const Decimal& disponivel, int filial);

} // namespace pellurix
