#pragma once

#include <QString>

// An order that is still an open restaurant table is paid only by its closing on the tables screen: there its sale
// takes its plans and its stock and counts in the register day open when it is paid. Settled anywhere else it would
// stand paid with no money in any register and its consumption still on the shelf.
namespace pellurix {

// True, after telling the user under `titulo`, when the order `chave` (shown as `numero`) is an open table.
bool Recusa_Quitacao_De_Mesa_Aberta(int chave, const QString& numero, const QString& titulo);

} // namespace pellurix
