#pragma once

// The built-in layouts of every sales-turnover kind, registered in the report catalogue under the names the
// screen lists by the kind's prefix ("Giro_de_venda_produtos", "Giro_de_venda_produtos_grupo", ...).
//
// What a layout reads besides its rows: the labels by name (Rotulos_Giro), the option "colunas" of the product
// kind (the cost, margin, profit and stock columns allowed) with "tipoCusto", and, as its document, the rows of
// the products not sold (a `const LinhasRelatorio*`, null when not asked).
namespace pellurix::relatorios {

void registrarLayoutsGiro();

} // namespace pellurix::relatorios
