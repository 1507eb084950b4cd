#include "shared/core/Sessao.h"

#include "platform/Sistema.h"

namespace pellurix {

namespace {
Sessao novaSessao()
{
    Sessao s;
    s.sPastaSistema = plataforma::pastaInstalacao();
    return s;
}
} // namespace

Sessao& sessao()
{
    static Sessao atual = novaSessao();
    return atual;
}

void reiniciarSessao()
{
    sessao() = novaSessao();
}

} // namespace pellurix
