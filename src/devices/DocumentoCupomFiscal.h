#pragma once

// The coupon document: before a fiscal coupon is printed for an order, a copy of the order of type "ECF"
// stands for the coupon (numbered "ECF" + branch + "-" + coupon + "-" + key) and the order is linked to it.
namespace pellurix {

// Makes the coupon document of the order in one unit of work and answers its key; 0 when none was made
// (no order, a Daruma printer lacking an item's tax code, no coupon number from the printer, an error:
// each told to the user).
int Gera_Doc_Cupom_Fiscal(int chavePedido);

} // namespace pellurix
