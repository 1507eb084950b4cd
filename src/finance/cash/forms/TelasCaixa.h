#pragma once

#include <QString>
#include <functional>

// Hands the cash-register screens to the main menu: the cash-movement screen (the toolbar's
// "Gerenc. Caixa", which opens the register day through its chooser and "Abrir Caixa"), the bank movements
// (toolbar "Banco") and the register of cheques to print.
namespace pellurix {

void registrarTelasCaixa(const std::function<void(const QString&, std::function<void()>)>& registrar);
// Opens the cash-movement screen, or brings the open one back maximised.
void Abre_Tela_Caixa();

} // namespace pellurix
