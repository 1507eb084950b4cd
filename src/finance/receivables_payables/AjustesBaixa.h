#pragma once

#include "shared/core/Decimal.h"

#include <QString>
#include <optional>

// What every settlement (a receivable or a payable, one or a batch) asks of the surcharge and the discount typed.
namespace pellurix {

// Neither is negative: a discount of -10,00 is a surcharge no one typed as such (100,00 paid as 110,00), and the
// reverse. The first negative one told in its box; which it is ("ACRESCIMO" or "DESCONTO"), nothing when both are 0
// or more.
std::optional<QString> Ajuste_Negativo(const Decimal& acrescimo, const Decimal& desconto);

} // namespace pellurix
