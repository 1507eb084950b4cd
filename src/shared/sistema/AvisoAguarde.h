#pragma once

#include <QString>
#include <functional>

// The small wait window that the shared routines show during slow steps (creating the local settings,
// recovering an audit key): the windows library registers the shared wait window at start; a test may
// install its own observer. Without either nothing is shown.
namespace pellurix {

void mostrarAvisoAguarde(const QString& texto);
void fecharAvisoAguarde();

// Shows the wait window for a scope: closed however the scope ends (a failed write, an exception).
class AvisoAguardeAberto {
public:
    explicit AvisoAguardeAberto(const QString& texto) { mostrarAvisoAguarde(texto); }
    ~AvisoAguardeAberto() { fecharAvisoAguarde(); }
    AvisoAguardeAberto(const AvisoAguardeAberto&) = delete;
    AvisoAguardeAberto& operator=(const AvisoAguardeAberto&) = delete;
};

// The windows library's wait window.
void registrarAvisoAguarde(std::function<void(const QString&)> mostrar, std::function<void()> fechar);
// Installs another show and close (tests); empty functions restore the registered wait window.
void definirAvisoAguarde(std::function<void(const QString&)> mostrar, std::function<void()> fechar);

} // namespace pellurix
