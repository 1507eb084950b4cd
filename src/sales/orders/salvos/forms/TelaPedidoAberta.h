#pragma once

// Installs the order screen as the saved-order routines reach it (the consultation's "Alterar" and
// "Clonar", the restaurant tables, the screen's reset after a cancellation).
namespace pellurix {

void registrarTelaPedidoSalvo();

} // namespace pellurix
