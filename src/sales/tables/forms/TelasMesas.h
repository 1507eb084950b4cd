#pragma once

// Hands the tables screen to the order screen (Ctrl+M, its tables button, the return after a table's
// sale) and the fraction dialog to the item entry of orders and tables.
namespace pellurix {

void registrarTelasMesas();

} // namespace pellurix
