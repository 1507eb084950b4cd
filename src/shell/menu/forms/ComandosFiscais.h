#pragma once

#include <QString>
#include <functional>

// The fiscal-printer commands of the main window ("&3-Menu Fiscal" and the drawer shortcut). Each
// asks what it needs, sends the order to the printer and, for the readings, leaves the audit line.
namespace pellurix {

void Leitura_X();
// Irreversible: goes ahead only when the user answers "Sim".
void Reducao_Z();
void Leitura_Memoria_Fiscal();
void Truncamento_Arredondamento();
void Cadastra_Forma_Pagamento_ECF();
void Cadastra_Aliquota_ECF();
void Abre_Gaveta();

// The date-range dialog of the reports: the initial and the final date (ddmmyy) joined by "|", empty
// when cancelled. The fiscal-memory reading is offered once it is installed.
void Define_Pede_Intervalo_Datas(std::function<QString()> pede);

// Registers the commands above as targets of the menu table.
void Registra_Comandos_Fiscais();

} // namespace pellurix
