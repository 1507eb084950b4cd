/*
 * Holds the program's single session and the list of clearing callbacks; a restart renews the
 * session first, then runs the callbacks in the order they were registered.
 */
#include "shared/core/Sessao.h"

#include "platform/Sistema.h"

#include <vector>

namespace pellurix {

namespace {
std::vector<std::function<void()>>& limpezas()
{
    static std::vector<std::function<void()>> lista;
    return lista;
}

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
    // Assigned in place, so references already obtained from sessao() remain valid.
    sessao() = novaSessao();
    for (const auto& limpar : limpezas())
        limpar();
}

void aoReiniciarSessao(std::function<void()> limpar)
{
    limpezas().push_back(std::move(limpar));
}

} // namespace pellurix
