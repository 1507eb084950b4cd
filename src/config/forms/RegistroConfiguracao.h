#pragma once

namespace pellurix {

// Hands the configuration screens to the logon (a branch without configuration) and to the menu
// ("Configurar Sistema", "Configurar Impressora Preferencial").
void registrarTelasConfiguracao();

} // namespace pellurix
