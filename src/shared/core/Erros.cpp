/*
 * Gives an exception's text, taking an Erro's stored QString and decoding any other what() as
 * UTF-8.
 */
#include "shared/core/Erros.h"

namespace pellurix {

QString textoDoErro(const std::exception& erro)
{
    if (const auto* proprio = dynamic_cast<const Erro*>(&erro))
        return proprio->mensagem();
    return QString::fromUtf8(erro.what());
}

} // namespace pellurix
