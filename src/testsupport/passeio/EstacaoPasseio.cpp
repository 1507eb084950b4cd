/*
 * Runs the workstation's half of the walk. atenderPasseio polls the channel for requests and hands
 * each one to executarPasso, which sets the clock, arms the message box, logs on if needed, runs
 * the road and gathers the outcome, boxes and forbidden texts into one answer. The meeting
 * callback is created in the loop but called from inside the road, so a step can stand still
 * halfway while the coordinator runs other steps. Refusals and failures both return as outcomes.
 */
#include "testsupport/passeio/EstacaoPasseio.h"

#include "platform/Relogio.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "testsupport/passeio/MensagensPasseio.h"

#include <QDateTime>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <sys/types.h>

namespace pellurix::passeio {

namespace {

// Signal 0 delivers nothing and only asks whether the process can be signalled. A pid of 0 or less
// means no coordinator to watch and counts as alive, so the loop then ends only on request.
bool processoVivo(qint64 pid)
{
    return pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0;
}

// What reached the road instead of an answer: the program's own refusal in words, or a failure.
Desfecho desfechoDaExcecao(const std::exception& erro, QStringList& proibidas)
{
    const QString texto = textoDoErro(erro);
    // The screen's guard shows an exception's text in the error box.
    if (const QString cru = textoCruDoBanco(texto); !cru.isEmpty())
        proibidas << QStringLiteral("texto do banco (\"%1\") numa exceção mostrada ao usuário: %2").arg(cru, texto);
    if (dynamic_cast<const AbortoSilencioso*>(&erro))
        return Desfecho::recusado(QStringLiteral("interrompido após avisar o usuário"));
    // A database error counts as a failure even when it is also an Erro, so only the program's own
    // refusals become Recusado.
    if (dynamic_cast<const Erro*>(&erro) && !dynamic_cast<const ErroBanco*>(&erro))
        return Desfecho::recusado(texto);
    return Desfecho::falhou(texto);
}

QString descreverCaixa(const MensagensRoteirizadas::Registro& r)
{
    // The two-string arg fills title and text in one pass, so a "%3" inside a title is not
    // replaced by the text.
    return QStringLiteral("[%1] %2: %3").arg(r.tipo).arg(r.titulo, r.texto).simplified();
}

} // namespace

RespostaEstacao executarPasso(const PedidoEstacao& pedido, MensagensPasseio& mensagens,
    const std::function<QString(int, int)>& entrar, const std::function<void(const AlvoPasso&)>& encontro)
{
    RespostaEstacao resposta;
    resposta.numero = pedido.passo.numero;
    resposta.inicioMs = QDateTime::currentMSecsSinceEpoch();
    ContextoPasso contexto(
        pedido.passo, pedido.primeiroDia, mensagens, pedido.comEncontro ? encontro : nullptr, pedido.alvoDoAnfitriao);
    plataforma::fixarRelogio(contexto.momento());
    // Armed before the logon, so boxes shown while logging on are also answered from this step's
    // generator.
    mensagens.iniciarPasso(&contexto.sorteio(), [&contexto] { contexto.encontro(); });
    QStringList proibidas;
    const Estrada* estrada = estradaDoPasseio(pedido.passo.estrada);
    // An unknown road fails before any logon. The logon is skipped when the session already holds
    // the step's branch and user; otherwise a non-empty text from entrar is the failure.
    if (!estrada) {
        resposta.desfecho = Desfecho::falhou(QStringLiteral("estrada desconhecida: ") + pedido.passo.estrada);
    } else if (const QString falha
               = sessao().iCodigoFilial == pedido.passo.filial && sessao().iCodigoUsuario == pedido.passo.operador
                   ? QString()
                   : entrar(pedido.passo.filial, pedido.passo.operador);
               !falha.isEmpty()) {
        resposta.desfecho = Desfecho::falhou(falha);
    } else {
        try {
            resposta.desfecho = estrada->executar(contexto);
        } catch (const std::exception& erro) {
            resposta.desfecho = desfechoDaExcecao(erro, proibidas);
        } catch (...) {
            resposta.desfecho = Desfecho::falhou(QStringLiteral("exceção desconhecida"));
        }
    }
    // The message box holds a pointer to contexto's generator and a callback that refers to
    // contexto, so both must be dropped before contexto goes out of scope. The forbidden list
    // survives this call and is read below.
    mensagens.encerrarPasso();
    resposta.passouPeloEncontro = contexto.passouPeloEncontro();
    for (const auto& r : mensagens.registros())
        resposta.caixas << descreverCaixa(r);
    resposta.proibidas = mensagens.proibidas() + proibidas;
    resposta.fimMs = QDateTime::currentMSecsSinceEpoch();
    return resposta;
}

void atenderPasseio(const AtendimentoEstacao& a)
{
    a.canal.marcarPronta();
    while (processoVivo(a.coordenador)) {
        const auto pedido = a.canal.tomarPedido();
        if (!pedido) {
            QThread::msleep(3);
            continue;
        }
        if (pedido->fim)
            return;
        const auto encontro = [&a](const AlvoPasso& alvo) {
            a.canal.chegarAoEncontro(alvo);
            // The road is halfway through its work here and cannot return to the outer loop, so a
            // vanished coordinator ends the process at once, without unwinding.
            while (!a.canal.liberado()) {
                if (!processoVivo(a.coordenador))
                    std::_Exit(3);
                QThread::msleep(3);
            }
        };
        a.canal.responder(executarPasso(*pedido, a.mensagens, a.entrar, encontro));
    }
}

} // namespace pellurix::passeio
