#pragma once

#include "shared/core/Decimal.h"

#include <QString>

// Registers the built-in layouts of the product, purchase and sales-by-NF reports in the catalogue.
namespace pellurix::relatorios {

void registrarLayoutsProdutos();

// A quantity with its own decimals, never fewer than two ("1.234,50", "0,125"); with the sign, "+" before a
// positive one (the adjustment and transfer columns).
QString Texto_Quantidade(const Decimal& quantidade, bool comSinal = false);

} // namespace pellurix::relatorios
