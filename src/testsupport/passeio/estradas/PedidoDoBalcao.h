#pragma once

#include "testsupport/passeio/Estrada.h"

// The order a user types at the counter and saves: venda.gravar's step, and what a road that needs an order waiting
// for the till does first when none waits.
namespace pellurix::passeio {

// The least stock of the goods a sale is rung up of where the road needs the sale made (not its refusal): well above
// what a line sells, as a product with a unit or two left, sold out by another workstation meanwhile, makes the sale a
// quote.
inline constexpr int kEstoqueParaVender = 10;

struct PedidoDoBalcao {
    Desfecho desfecho;
    int chave = 0; // the order saved; 0 when none was
};

// An order typed at the counter by the logged user, paid in a form drawn, and saved through the order screen's save;
// the register day opened first when the till says it is not (in kPorCentoAbreOCaixa of those steps: the others are
// refused). With `encontroNaGravacao` the step's meeting point is just before the save; a road that goes on to act on
// the order keeps it for its own act.
PedidoDoBalcao gravarPedidoDoBalcao(ContextoPasso& c, bool encontroNaGravacao);

} // namespace pellurix::passeio
