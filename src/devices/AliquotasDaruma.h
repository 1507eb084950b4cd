#pragma once

#include <QString>

// The tax rates of a Daruma printer (type 11) against the branch's tax codes (TRIBUTOS) and the tax codes
// of a sale's products (PRODUTOS_TRIB): a coupon item whose code the printer lacks cannot be printed.
namespace pellurix {

// Run when the main menu is first shown: each code of the branch whose rate differs from the printer's
// gets the printer's rate (each in a unit of work of its own); codes the printer lacks are listed for the
// user. Only a Daruma workstation does anything.
void Compara_AliquotasECF_ComBD();

// Every item of the sale has a tax code the printer knows; the first that does not is told (with the
// item's order, product and branch) and the answer is false.
bool ExisteTodosTributos_NoECF_Daruma(int chaveVenda);

// The printer told no rate: it is probably off, unplugged or its library is missing.
void Aviso_Daruma_Sem_Tributos();

} // namespace pellurix
