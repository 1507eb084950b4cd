#pragma once

#include "purchases/CompraGuardada.h"
#include "purchases/DocumentoCompra.h"
#include "shared/core/Decimal.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace pellurix {
struct TDescTransacao;
}

// Without an average-cost method, a purchase moves no product's average cost, but for a product that never had one:
// the first purchase line to bring it in gives it its cost. The line records that it did, so that the purchase
// altered or deleted takes back exactly that, and nothing a product had from elsewhere.
namespace pellurix::compras {

// The average cost a purchase line kept out of the average gives its product: the line's unit cost when the product
// has none stored and nothing in `filial`'s stock before the line, and the cost is not zero. Read in the unit.
std::optional<Decimal> Primeiro_Custo_Medio(
    pellurix::TDescTransacao& transacao, const QString& codigo, const Decimal& custo, int filial);

// The stored lines of `guardada` that gave their products the first average cost leave it, when the product still
// holds that cost (nothing moved it since): a product whose new lines (`novas`, none for a delete) still bring it in
// is returned, its first new line giving the cost again at its own cost; otherwise the product takes the cost of the
// earliest other live purchase line that met no stock and stayed out of the average (which records that it gave
// it), or none (0) when there is no such line. Written in the unit; the products' rows are already locked by it.
QStringList Devolve_Primeiros_Custos_Medios(
    pellurix::TDescTransacao& transacao, const CompraGuardada& guardada, const QList<ItemCompra>& novas);

} // namespace pellurix::compras
