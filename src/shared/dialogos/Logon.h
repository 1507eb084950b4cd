#pragma once

#include <QString>

// The logon: the password alone says who logs on; the branch comes from the branch list. The window
// (F_Senha) belongs to the shell, which installs it at start-up (definirJanelaLogon).
namespace pellurix {

// Shows the logon window; true when a logon was accepted. False, showing nothing, while no window is
// installed: nobody can log on without one.
bool Efetuar_Logon(const QString& prompt, bool somentePrincipal, bool listaFiliais);

} // namespace pellurix
