/*
 * Holds two callbacks in function-local statics that start empty. Setters replace the previous
 * callback; getters return references, so test for an empty function before calling.
 */
#include "shared/dialogos/JanelasAcesso.h"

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

} // namespace pellurix
