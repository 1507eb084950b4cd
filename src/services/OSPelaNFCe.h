#pragma once

// What the authorisation of an NFC-e does to the order it was issued from, when that order is a service order.
namespace pellurix {

struct TDescTransacao;

// Inside the unit of work that stores the NFC-e's authorisation: a service order is closed when it is still open
// (its parts leave the stock, its payment lines become receivables, as the service-order closing does) and then
// settled, in that order, whenever the authorisation arrives. With OS-BAIXAR_AUT_NF other than "S" or empty the
// order is left as it is. True when the order is a service order (done here); false for any other order, which the
// caller settles itself. A closing that fails is undone alone (the authorisation is stored all the same) and told
// after the unit; a lock conflict is raised for the caller's unit to go again.
bool Conclui_OS_Pela_NFCe(TDescTransacao& unidade, int chavePedido);

} // namespace pellurix
