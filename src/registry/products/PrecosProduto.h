#pragma once

#include "registry/products/RegistroProduto.h"

#include <optional>
#include <vector>

// The product form's price grid: the rows of a product's prices as the grid shows them (this branch's
// price scope, or every branch's), the margin that follows from the current cost, the branch a new row
// belongs to, and the name of a price group.
namespace pellurix {

// The prices of the product, by branch and price group: those of the logged branch's scope, or with
// `todasFiliais` every branch's and the general ones. The margin follows from `custo`, not from what was
// stored with the price.
std::vector<LinhaPrecoProduto> Carrega_Precos_Produto(const QString& codigo, const Decimal& custo, bool todasFiliais);

// (price - cost) / cost x 100 when the cost is above 0 and the price above the cost; nothing otherwise.
std::optional<Decimal> Margem_Pelo_Preco(const Decimal& custo, const Decimal& preco);

// A new row of the grid: the logged branch when its prices are kept per branch ("001 - LOJA"), else the
// general scope ("PREÇO GERAL").
LinhaPrecoProduto Nova_Linha_Preco();

// GR_PRECO.NOME of the group typed; empty when it is none (a text that is no number included).
QString Nome_Grupo_Preco(const QString& grupo);

inline const QString kPrecoGeral = QStringLiteral("PREÇO GERAL");

} // namespace pellurix
