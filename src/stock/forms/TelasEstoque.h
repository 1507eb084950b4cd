#pragma once

#include <QString>
#include <functional>

// The stock screens the main menu opens, registered at start by the program (src/app). The adjustment window
// takes its operation from the menu row ("E" or "S"), so it is opened through Abre_Ajuste_Estoque.
namespace pellurix {

void registrarTelasEstoque(const std::function<void(const QString&, std::function<void()>)>& registrar);

} // namespace pellurix
