#pragma once

#include <QString>
#include <functional>

namespace pellurix {

// The previous NF-e screen as the main menu's target "TF_NFW010_Dados_Entra".
void registrarTelasEntradaLegadaNF(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix
