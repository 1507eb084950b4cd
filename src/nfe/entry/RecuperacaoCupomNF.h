#pragma once

#include "nfe/entry/NotaEntrada.h"

// A sale already registered on the fiscal printer (a fiscal coupon, "ECF") copied into an empty form so
// that the NF-e can be issued for it: its items with the CFOP of an operation registered on a fiscal
// printer (5,929 / 6,929), its recipient, totals and plans. The save links the coupon to the NF.
namespace pellurix::nfe {

class ServicosEntradaNF;

// "Recuperar_Cupom_Fiscal": true when a coupon was loaded.
bool Recuperar_Cupom_Fiscal(NotaEntrada& nota, ServicosEntradaNF& servicos);

// The CFOP of an item whose operation a fiscal printer registered: "5,102" → "5,929", "6,102" → "6,929".
QString CFOP_Cupom_Recuperado(const QString& cfop);

} // namespace pellurix::nfe
