#pragma once

#include <QString>
#include <functional>

// Pieces of the logon and authorisation that belong to the shell, installed at start-up: the logon
// window (Efetuar_Logon refuses while none is installed) and the catalogue of rights the authorisation
// dialog quotes the action's description from (empty while none is installed).
namespace pellurix {

using JanelaLogon = std::function<bool(const QString& prompt, bool somentePrincipal, bool listaFiliais)>;
using DescricaoAcesso = std::function<QString(const QString& codigo)>;

void definirJanelaLogon(JanelaLogon janela);
void definirDescricaoAcesso(DescricaoAcesso descricao);
const JanelaLogon& janelaLogon();
const DescricaoAcesso& descricaoAcesso();

// The logon: the password alone says who logs on; the branch comes from the branch list. Shows the
// installed logon window; true when a logon was accepted. False, showing nothing, while no window is
// installed: nobody can log on without one.
bool Efetuar_Logon(const QString& prompt, bool somentePrincipal, bool listaFiliais);

} // namespace pellurix
