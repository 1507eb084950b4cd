#pragma once

namespace pellurix {

// Hands the configuration screens to the logon (a branch without configuration) and to the menu
// ("Configurar Sistema", "Configurar Impressora Preferencial"), and the output choice window to whoever
// outputs a sale, order or quote.
void registrarTelasConfiguracao();

} // namespace pellurix
