#pragma once

#include "shared/dialogos/Autorizacao.h"

#include <QString>
#include <functional>

// The logon and authorisation windows belong to the shell; the shared routines that show them
// (Efetuar_Logon, Solicita_Autorizacao, Solicita_Autorizacao_Desconto) reach them through these hooks,
// installed at start-up. Without one installed the routines show their own plain prompt.
namespace pellurix {

using JanelaLogon = std::function<bool(const QString& prompt, bool somentePrincipal, bool listaFiliais)>;
using JanelaAutorizacao
    = std::function<bool(const QString& rotulo, const PedidoAutorizacao& pedido, const QString& mensagem)>;

void definirJanelaLogon(JanelaLogon janela);
void definirJanelaAutorizacao(JanelaAutorizacao janela);
const JanelaLogon& janelaLogon();
const JanelaAutorizacao& janelaAutorizacao();

} // namespace pellurix
