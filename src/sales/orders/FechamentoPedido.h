#pragma once

#include <QString>

// Closing-tab state of the order on screen (totals, discounts, payment fields). The closing step owns
// this struct and extends it; the payment lines themselves are DocumentoPedido::TabPlanos.
namespace pellurix {

struct FechamentoPedido { };

} // namespace pellurix
