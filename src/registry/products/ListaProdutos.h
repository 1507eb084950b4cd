#pragma once

#include "registry/products/ConsultaProdutosSql.h"

// The product list of the product register: the products with their group-1 price of the logged
// branch's price scope, by name, or those a quick search finds (the code, barcode or maker's code equal
// to the text, and the names matching it as a LIKE pattern, blanks read as "%"). Every typed text travels
// bound.
namespace pellurix {

ConsultaSql Sql_Navegador_Produtos(const QString& busca, bool mostrarDesativados);

} // namespace pellurix
