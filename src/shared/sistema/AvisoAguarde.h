#pragma once

#include <QString>
#include <functional>

// The small wait window that the shared routines show during slow steps (creating the local settings,
// recovering an audit key): the shared wait window unless a test installs its own observer.
namespace pellurix {

void mostrarAvisoAguarde(const QString& texto);
void fecharAvisoAguarde();

// Installs another show and close (tests); empty functions restore the shared wait window.
void definirAvisoAguarde(std::function<void(const QString&)> mostrar, std::function<void()> fechar);

} // namespace pellurix
