/*
 * Sends messages to the installed presenter, or holds them back while a database transaction is
 * open. ExibeMsg and ShowMessage test for the transaction first and, when there is one, let the
 * presenter refuse the request, which by default queues it if it only informs. Nothing here
 * empties that queue on its own: Exibe_Mensagens_Adiadas has to be called after the transaction
 * ends. The presenter, the screen callbacks and the queue are statics shared by the whole program.
 */
#include "shared/mensagens/ExibeMsg.h"

#include "shared/data/DadosCad.h"
#include "shared/mensagens/PreparoMensagem.h"

#include <cstdio>
#include <utility>

namespace pellurix {

namespace {
// Without a screen (tools, console runs) messages go to the standard error output and questions answer
// what closing the box would, which every caller treats as the safe way out.
class ApresentadorConsole : public ApresentadorMensagens {
public:
    int exibir(const PedidoMensagem& p) override
    {
        QString texto = Prepara_Texto_Mensagem(p.texto).texto;
        texto.replace(QLatin1Char('|'), QLatin1Char('\n'));
        std::fprintf(stderr, "%s: %s\n", qPrintable(p.titulo), qPrintable(texto));
        return Resposta_Sem_Escolha(p);
    }
    void exibirSimples(const QString& texto) override { std::fprintf(stderr, "%s\n", qPrintable(texto)); }
    void exibirAndamento(const QString& titulo, const QString& texto) override
    {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(titulo), qPrintable(texto));
    }
};

TelaMensagens& tela()
{
    static TelaMensagens registrada;
    return registrada;
}

// The built-in presenter: the registered windows once they can show, the console otherwise.
class ApresentadorPadrao : public ApresentadorMensagens {
public:
    int exibir(const PedidoMensagem& p) override { return atual().exibir(p); }
    void exibirSimples(const QString& texto) override { atual().exibirSimples(texto); }
    void exibirAndamento(const QString& titulo, const QString& texto) override
    {
        atual().exibirAndamento(titulo, texto);
    }

private:
    ApresentadorMensagens& atual()
    {
        // The factory is asked again at each message until it gives a presenter, so early messages
        // go to the console and later ones to the windows. Once created, the window presenter is
        // kept.
        if (!m_janelas && tela().criarApresentador)
            m_janelas = tela().criarApresentador();
        return m_janelas ? *m_janelas : m_console;
    }

    ApresentadorConsole m_console;
    std::unique_ptr<ApresentadorMensagens> m_janelas;
};

std::unique_ptr<ApresentadorMensagens>& apresentadorAtual()
{
    // Never null: both functions that replace it put an ApresentadorPadrao there when they have
    // nothing else, so apresentadorMensagens can dereference it unchecked.
    static std::unique_ptr<ApresentadorMensagens> atual = std::make_unique<ApresentadorPadrao>();
    return atual;
}

QList<PedidoMensagem>& adiadas()
{
    static QList<PedidoMensagem> lista;
    return lista;
}

bool transacaoAberta()
{
    const TF_DadosCad* dados = F_DadosCad();
    // No data module yet counts as no transaction, so messages during start-up are shown at once.
    return dados && dados->emTransacao();
}
} // namespace

int ApresentadorMensagens::recusarComTransacaoAberta(const PedidoMensagem& pedido)
{
    std::fprintf(stderr, "ERRO de programação: mensagem com transação aberta: %s: %s\n", qPrintable(pedido.titulo),
        qPrintable(pedido.texto));
    // A question answered now cannot be asked again later; what only informs is still told.
    if (pedido.tipo == MsgAviso || pedido.tipo == MsgInformacao || pedido.tipo == MsgErro)
        adiadas() << pedido;
    return Resposta_Sem_Escolha(pedido);
}

int Resposta_Sem_Escolha(const PedidoMensagem& p)
{
    // The order of the tests matters: cancel wins over "Não", and RespOK is left for boxes with
    // neither. With RespSim and RespNao possible, the answer is RespNao (1).
    const QList<int> possiveis = Respostas_Possiveis(p.tipo, { p.botao0, p.botao1, p.botao2, p.botao3 });
    if (possiveis.contains(RespCancelado))
        return RespCancelado;
    return possiveis.contains(RespNao) ? RespNao : RespOK;
}

void definirApresentadorMensagens(std::unique_ptr<ApresentadorMensagens> apresentador)
{
    apresentadorAtual() = apresentador ? std::move(apresentador) : std::make_unique<ApresentadorPadrao>();
}

ApresentadorMensagens& apresentadorMensagens()
{
    return *apresentadorAtual();
}

void registrarTelaMensagens(TelaMensagens nova)
{
    tela() = std::move(nova);
    // A new default presenter drops the windows built by the previous factory. It also replaces a
    // presenter set through definirApresentadorMensagens, so a custom one must be installed after
    // this call.
    apresentadorAtual() = std::make_unique<ApresentadorPadrao>();
}

int ExibeMsg(const QString& Texto, const QString& Titulo, int Tipo, int TamanhoFonte, const QString& Botao0,
    const QString& Botao1, const QString& Botao2, const QString& Botao3, const QString& NomeFonte,
    const QString& Detalhes)
{
    // Filled by position, so the order here must follow the fields of PedidoMensagem.
    const PedidoMensagem pedido { Texto, Titulo, Tipo, TamanhoFonte, Botao0, Botao1, Botao2, Botao3, NomeFonte,
        Detalhes };
    // Tested before the antes callback, so a refused message leaves the wait window and the input
    // block as they were.
    if (transacaoAberta())
        return apresentadorMensagens().recusarComTransacaoAberta(pedido);
    if (tela().antes)
        tela().antes();
    const int resposta = apresentadorMensagens().exibir(pedido);
    if (tela().depois)
        tela().depois(Texto);
    return resposta;
}

void ShowMessage(const QString& texto)
{
    if (transacaoAberta()) {
        // Marked as information so that the default refusal queues it; it later appears through
        // ExibeMsg as an information box, not as the plain dialog.
        PedidoMensagem pedido;
        pedido.texto = texto;
        pedido.tipo = MsgInformacao;
        apresentadorMensagens().recusarComTransacaoAberta(pedido);
        return;
    }
    apresentadorMensagens().exibirSimples(texto);
}

void Avisa_Apos_Transacao(const QString& Texto, const QString& Titulo, int Tipo)
{
    // Queued directly, without the error line a refused ExibeMsg writes. The size 16 and "Arial"
    // repeat ExibeMsg's defaults, so a delayed message looks like an immediate one.
    if (transacaoAberta())
        adiadas() << PedidoMensagem { Texto, Titulo, Tipo, 16, {}, {}, {}, {}, QStringLiteral("Arial"), {} };
    else
        ExibeMsg(Texto, Titulo, Tipo);
}

void Exibe_Mensagens_Adiadas()
{
    if (transacaoAberta())
        return;
    // The queue is emptied before the first box opens: a message deferred while these are showing
    // goes into the new list and waits for the next call, without disturbing this loop.
    const QList<PedidoMensagem> pendentes = std::exchange(adiadas(), {});
    for (const PedidoMensagem& p : pendentes)
        ExibeMsg(
            p.texto, p.titulo, p.tipo, p.tamanhoFonte, p.botao0, p.botao1, p.botao2, p.botao3, p.nomeFonte, p.detalhes);
}

} // namespace pellurix
