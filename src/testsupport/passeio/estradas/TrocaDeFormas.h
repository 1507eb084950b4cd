#pragma once

#include "testsupport/passeio/Estrada.h"

#include <QString>
#include <functional>

// The coupon's payment form change dialog as a walk's cashier fills it when the network refuses a card.
namespace pellurix::passeio {

// Runs the coupon with the dialog installed: every row not yet on the coupon moved to the plan drawn (mostly cash,
// sometimes PIX or the client's account, a term plan due in 30 days), then F12 through the dialog's own writer. What
// the coupon answered; `feito` says what was chosen ("trocado para o plano 1", "sem troca de forma").
bool comTrocaDeFormas(ContextoPasso& c, const std::function<bool()>& cupom, QString& feito);

} // namespace pellurix::passeio
