/*
 * Keeps the two routines installed by the shell in function-local statics, built at first use, so
 * installing them does not depend on the initialisation order of other globals. Installing again
 * replaces the former routine.
 */
#include "shared/seguranca/JanelasAcesso.h"

namespace pellurix {

namespace {
JanelaLogon& logon()
{
    static JanelaLogon janela;
    return janela;
}

DescricaoAcesso& descricao()
{
    static DescricaoAcesso funcao;
    return funcao;
}
} // namespace

void definirJanelaLogon(JanelaLogon janela)
{
    logon() = std::move(janela);
}

void definirDescricaoAcesso(DescricaoAcesso funcao)
{
    descricao() = std::move(funcao);
}

const JanelaLogon& janelaLogon()
{
    return logon();
}

const DescricaoAcesso& descricaoAcesso()
{
    return descricao();
}

bool Efetuar_Logon(const QString& prompt, bool somentePrincipal, bool listaFiliais)
{
    // The test comes first because calling an empty std::function throws std::bad_function_call.
    return janelaLogon() && janelaLogon()(prompt, somentePrincipal, listaFiliais);
}

} // namespace pellurix
