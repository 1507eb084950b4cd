#include "shared/ui/ExibeMsg.h"

#include "platform/BloqueioEntrada.h"
#include "platform/CursorTela.h"
#include "shared/core/Sessao.h"
#include "shared/ui/Espera.h"
#include "shared/ui/PreparoMensagem.h"
#include "shared/ui/TF_MsgTEF_Personalizada.h"

#include <QApplication>
#include <cstdio>

namespace pellurix {

namespace {
// Without a widget application (tools, console runs) messages go to the standard error output and
// questions answer "cancelled", which every caller treats as the safe way out.
class ApresentadorConsole : public ApresentadorMensagens {
public:
    int exibir(const PedidoMensagem& p) override
    {
        QString texto = Prepara_Texto_Mensagem(p.texto).texto;
        texto.replace(QLatin1Char('|'), QLatin1Char('\n'));
        std::fprintf(stderr, "%s: %s\n", qPrintable(p.titulo), qPrintable(texto));
        const QList<int> possiveis = Respostas_Possiveis(p.tipo, { p.botao0, p.botao1, p.botao2, p.botao3 });
        // Without a screen the careful answer the box could give: cancel where it exists, else "Não".
        if (possiveis.contains(RespCancelado))
            return RespCancelado;
        return possiveis.contains(RespNao) ? RespNao : RespOK;
    }
    void exibirSimples(const QString& texto) override { std::fprintf(stderr, "%s\n", qPrintable(texto)); }
    void exibirAndamento(const QString& titulo, const QString& texto) override
    {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(titulo), qPrintable(texto));
    }
};

// The built-in presenter: the real box once a widget application exists.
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
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return m_console;
        if (!m_janelas)
            m_janelas = criarApresentadorJanelas();
        return *m_janelas;
    }

    ApresentadorConsole m_console;
    std::unique_ptr<ApresentadorMensagens> m_janelas;
};

std::unique_ptr<ApresentadorMensagens>& apresentadorAtual()
{
    static std::unique_ptr<ApresentadorMensagens> atual = std::make_unique<ApresentadorPadrao>();
    return atual;
}
} // namespace

void definirApresentadorMensagens(std::unique_ptr<ApresentadorMensagens> apresentador)
{
    apresentadorAtual() = apresentador ? std::move(apresentador) : std::make_unique<ApresentadorPadrao>();
}

ApresentadorMensagens& apresentadorMensagens()
{
    return *apresentadorAtual();
}

int ExibeMsg(const QString& Texto, const QString& Titulo, int Tipo, int TamanhoFonte, const QString& Botao0,
    const QString& Botao1, const QString& Botao2, const QString& Botao3, const QString& NomeFonte,
    const QString& Detalhes)
{
    // The user must be able to answer, and the box must not hide behind the wait window.
    if (sessao().bEntradaBloqueada || plataforma::entradaBloqueada())
        Bloqueia_Teclado_e_Mouse(false);
    Fecha_TEFAguarde();
    plataforma::definirCursorTela(plataforma::crDefault);

    const int resposta = apresentadorMensagens().exibir(
        PedidoMensagem { Texto, Titulo, Tipo, TamanhoFonte, Botao0, Botao1, Botao2, Botao3, NomeFonte, Detalhes });

    // The printing routine that reported a silent printer goes on talking to it with input blocked.
    if (Prepara_Texto_Mensagem(Texto).texto.contains(QLatin1String("Impressao nao responde.")))
        Bloqueia_Teclado_e_Mouse(true);
    return resposta;
}

void ShowMessage(const QString& texto)
{
    apresentadorMensagens().exibirSimples(texto);
}

} // namespace pellurix
