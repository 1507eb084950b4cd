#pragma once

#include "shared/core/Decimal.h"

#include <QString>

// The profit of the document on screen (the extra function "Lucro Ped./Orç."): per item, the registered
// cost against the sale, and the profit of the items that have both.
namespace pellurix {

struct DocumentoPedido;

// The report text (lines ended by "|", the message box's line break) and the profit: the sale less the
// cost of each item line with a product whose cost and sale are both above 0.
Decimal Retorna_Lucro_Ped(const DocumentoPedido& documento, QString& relatorio);

// With the right ORC_LUCRO (another user may authorise): "Lucro Total sobre a venda: R$ ..." and the
// report, or "Lucro igual a zero.". False when the right was refused (nothing shown).
bool Lucro(const DocumentoPedido& documento);

} // namespace pellurix
