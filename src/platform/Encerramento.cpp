/*
 * Ends the process through one replaceable process-wide handler, with std::exit behind it.
 */
#include "platform/Encerramento.h"

#include <cstdlib>

namespace pellurix::plataforma {

namespace {
std::function<void(int)>& tratadorAtual()
{
    static std::function<void(int)> tratador;
    return tratador;
}
} // namespace

void encerrarPrograma(int codigo)
{
    // A handler that returns falls through to std::exit, so control never reaches the caller.
    if (tratadorAtual())
        tratadorAtual()(codigo);
    std::exit(codigo);
}

void definirEncerramento(std::function<void(int)> tratador)
{
    tratadorAtual() = std::move(tratador);
}

} // namespace pellurix::plataforma
