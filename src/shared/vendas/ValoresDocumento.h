#pragma once

#include "shared/core/Decimal.h"

#include <QString>

// Amounts of a sales document that are not stored as such. Exact; no rounding here.
namespace pellurix {

// Stored discount value plus the discount percentage of the items total.
Decimal Calcula_Desconto_Venda(int chave, const QString& origem);
Decimal Frete_Documento_Venda(int chave);
// The percentage of the gross total: items plus services (unit value times quantity).
Decimal Calcula_Percentual_Venda(const QString& chave, const Decimal& percentual);

} // namespace pellurix
