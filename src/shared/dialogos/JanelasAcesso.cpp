#include "shared/dialogos/JanelasAcesso.h"

namespace pellurix {

namespace {
JanelaLogon& logon()
{
    static JanelaLogon janela;
    return janela;
}

JanelaAutorizacao& autorizacao()
{
    static JanelaAutorizacao janela;
    return janela;
}
} // namespace

void definirJanelaLogon(JanelaLogon janela)
{
    logon() = std::move(janela);
}

void definirJanelaAutorizacao(JanelaAutorizacao janela)
{
    autorizacao() = std::move(janela);
}

const JanelaLogon& janelaLogon()
{
    return logon();
}

const JanelaAutorizacao& janelaAutorizacao()
{
    return autorizacao();
}

} // namespace pellurix
