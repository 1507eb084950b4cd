#pragma once

#include "testsupport/passeio/ProtocoloPasseio.h"

#include <QString>
#include <functional>

// The workstation's side of the walk: connected and set up as the shop's workstations are, it takes its requests
// one at a time, runs each road on the step's clock, branch and user, and answers what happened.
namespace pellurix::passeio {

class MensagensPasseio;

struct AtendimentoEstacao {
    const CanalEstacao& canal;
    MensagensPasseio& mensagens;
    // The logon on a branch as a user, as the logon window does it; the failure, empty when logged.
    std::function<QString(int filial, int operador)> entrar;
    // The coordinator's process: when it is gone the workstation ends.
    qint64 coordenador = 0;
};

// Until the request to end, or the coordinator's end.
void atenderPasseio(const AtendimentoEstacao& atendimento);

// One step on this process (the coordinator runs a step itself only in the tests of the walk's own parts).
RespostaEstacao executarPasso(const PedidoEstacao& pedido, MensagensPasseio& mensagens,
    const std::function<QString(int, int)>& entrar, const std::function<void(const AlvoPasso&)>& encontro);

} // namespace pellurix::passeio
