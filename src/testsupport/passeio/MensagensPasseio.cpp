/*
 * Stands in for the user at the message boxes of a step. Each box that is shown is first checked
 * for raw database text and counted, then may trigger the meeting, and is then answered from the
 * queue or by a draw before the base class handles it. iniciarPasso lends it the step's generator
 * and callback, and encerrarPasso gives them up; the forbidden list stays readable until the next
 * step starts.
 */
#include "testsupport/passeio/MensagensPasseio.h"

#include "shared/mensagens/PreparoMensagem.h"

#include <utility>

namespace pellurix::passeio {

namespace {

// A road that asks again at every answer would never end: past this many boxes in one step the box answers as
// closing it would, and the step is the walk's failure.
constexpr int kCaixasPorPasso = 200;

} // namespace

const QStringList& textosCrusDoBanco()
{
    static const QStringList textos { QStringLiteral("deadlock"), QStringLiteral("update conflicts"),
        QStringLiteral("lock conflict"), QStringLiteral("violation of"),
        QStringLiteral("attempt to store duplicate value"), QStringLiteral("cannot update erased record"),
        QStringLiteral("Dynamic SQL Error"), QStringLiteral("arithmetic exception"),
        QStringLiteral("conversion error") };
    return textos;
}

QString textoCruDoBanco(const QString& texto)
{
    // The first match in list order is the one reported, and case is ignored.
    for (const QString& cru : textosCrusDoBanco()) {
        if (texto.contains(cru, Qt::CaseInsensitive))
            return cru;
    }
    return {};
}

void MensagensPasseio::iniciarPasso(std::mt19937* sorteio, std::function<void()> primeiraPergunta)
{
    limpar();
    m_sorteio = sorteio;
    m_primeiraPergunta = std::move(primeiraPergunta);
    m_proibidas.clear();
    m_caixasNoPasso = 0;
}

void MensagensPasseio::encerrarPasso()
{
    m_sorteio = nullptr;
    m_primeiraPergunta = {};
}

void MensagensPasseio::conferir(const QString& titulo, const QString& texto, const QString& detalhes)
{
    // Title, text and details are searched together, so a fragment in any of them is caught.
    const QString inteiro = titulo + QLatin1Char(' ') + texto + QLatin1Char(' ') + detalhes;
    if (const QString cru = textoCruDoBanco(inteiro); !cru.isEmpty())
        m_proibidas << QStringLiteral("texto do banco (\"%1\") mostrado ao usuário: %2: %3 %4")
                           .arg(cru, titulo, texto, detalhes)
                           .simplified();
    // Equality reports the excess once, while the count goes on. The count rises before the answer
    // is chosen, so boxes 1 to 199 may be drawn and the 200th is already answered as closing
    // would.
    if (++m_caixasNoPasso == kCaixasPorPasso)
        m_proibidas << QStringLiteral("%1 caixas num só passo (a última: %2)").arg(kCaixasPorPasso).arg(texto);
}

int MensagensPasseio::sortearResposta(const PedidoMensagem& pedido)
{
    const QList<int> possiveis
        = Respostas_Possiveis(pedido.tipo, { pedido.botao0, pedido.botao1, pedido.botao2, pedido.botao3 });
    if (possiveis.isEmpty())
        return RespCancelado;
    // Without a generator, which is the case outside a step, nothing can be drawn.
    if (m_caixasNoPasso >= kCaixasPorPasso || !m_sorteio)
        return Resposta_Sem_Escolha(pedido);
    // Draws 1 to 85 answer yes and 86 to 100 answer no, so a road usually goes on but its refusal
    // path is walked too.
    if (pedido.tipo == MsgPergunta || pedido.tipo == MsgSimNaoTodos)
        return std::uniform_int_distribution<int>(1, 100)(*m_sorteio) <= 85 ? RespSim : RespNao;
    return possiveis[std::uniform_int_distribution<int>(0, int(possiveis.size()) - 1)(*m_sorteio)];
}

int MensagensPasseio::exibir(const PedidoMensagem& pedido)
{
    conferir(pedido.titulo, pedido.texto, pedido.detalhes);
    const bool pergunta = pedido.tipo != MsgAviso && pedido.tipo != MsgInformacao && pedido.tipo != MsgErro;
    // The callback is taken out of the member before it runs, so a later question, or one asked
    // during the wait, cannot start it again. It runs before the answer is drawn, so the other
    // steps work while this question stands open.
    if (pergunta && m_primeiraPergunta)
        std::exchange(m_primeiraPergunta, {})();
    // Answers queued by the road come first; a draw is made only when none is waiting.
    if (respostasPendentes() == 0)
        responder(sortearResposta(pedido));
    return MensagensRoteirizadas::exibir(pedido);
}

void MensagensPasseio::exibirSimples(const QString& texto)
{
    conferir({}, texto, {});
    if (respostasPendentes() == 0)
        responder(RespOK);
    MensagensRoteirizadas::exibirSimples(texto);
}

void MensagensPasseio::exibirAndamento(const QString& titulo, const QString& texto)
{
    conferir(titulo, texto, {});
    // Progress boxes take an answer as well, so a queue prepared by the road must allow for them.
    if (respostasPendentes() == 0)
        responder(RespOK);
    MensagensRoteirizadas::exibirAndamento(titulo, texto);
}

int MensagensPasseio::recusarComTransacaoAberta(const PedidoMensagem& pedido)
{
    // The box is not passed on to exibir, so it triggers no meeting and takes no queued answer. It
    // still goes through conferir, so one box can add two entries: the open transaction and a raw
    // text.
    m_proibidas << QStringLiteral("caixa pedida com uma transação aberta: %1: %2").arg(pedido.titulo, pedido.texto);
    conferir(pedido.titulo, pedido.texto, pedido.detalhes);
    return Resposta_Sem_Escolha(pedido);
}

void MensagensPasseio::dialogoComTransacaoAberta(const QString& titulo, const QString& prompt)
{
    m_proibidas << QStringLiteral("diálogo pedido com uma transação aberta: %1: %2").arg(titulo, prompt);
}

} // namespace pellurix::passeio
