#pragma once

#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/passeio/Estrada.h"

// A check of a screen that stopped the user, as the purchases' and the stock's roads meet them: the screen's box,
// then the road's refusal (`oQue` the user was doing).
namespace pellurix::passeio {

inline Desfecho recusaDaTela(const QString& texto, const QString& titulo, const QString& oQue = {})
{
    ExibeMsg(texto, titulo, MsgErro);
    return Desfecho::recusado(oQue.isEmpty() ? texto : oQue + QStringLiteral(": ") + texto);
}

} // namespace pellurix::passeio
