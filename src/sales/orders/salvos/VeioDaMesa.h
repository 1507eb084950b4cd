#pragma once

#include <functional>

// The order screen's flag for a sale that came from a restaurant table: the tables screen set it when it
// handed the table over, and the conclusion of that sale shows the tables screen again.
namespace pellurix {

bool& Veio_Da_Mesa();
// What the tables screen's library installs to show that screen again.
void definirMostrarMesas(std::function<void()> mostrar);
void Mostrar_Mesas();
// Called by the conclusion once the sale is saved: clears the flag and shows the tables again.
void Venda_Da_Mesa_Concluida();

} // namespace pellurix
