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

} // namespace pellurix
