#pragma once

#include "finance/cash/OrigemRemotaCaixaWeb.h"
#include "finance/cash/TeclasGerenciadorCaixa.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Hands the cash-register screens to the main menu: the cash-movement screen (the toolbar's
// "Gerenc. Caixa", which opens the register day through its chooser and "Abrir Caixa"), the bank movements
// (toolbar "Banco") and the register of cheques to print.
namespace pellurix {

void registrarTelasCaixa(const std::function<void(const QString&, std::function<void()>)>& registrar);
// Opens the cash-movement screen, or brings the open one back maximised.
void Abre_Tela_Caixa();
// Opens the cashier manager once, non-modal; `menu` runs the main menu's actions it reaches (NF-e entry,
// X and Z readings, fiscal memory, configuration).
// The order chosen in the order consultation's remote list; nullopt when closed without a choice.
std::optional<caixa::PedidoRemotoEscolhido> Escolhe_Venda_Remota();
void Abre_Gerenciador_Caixa(const std::function<void(caixa::AcaoCaixa)>& menu);

} // namespace pellurix
