#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace pellurix {

// Kinds of the shared message box.
enum TipoMsg : int {
    MsgAviso = 0, // warning, OK
    MsgPergunta = 1, // "Sim" / "Não"
    MsgInformacao = 2, // information, OK
    MsgErro = 3, // error, OK
    MsgBotoesTexto = 4, // two captioned buttons and "Cancelar (ESC)"
    MsgSimNaoTodos = 5, // yes, no, yes to all, no to all
    MsgPersonalizada = 6, // up to four described buttons
};

// Answers of the shared message box. No button answers 3.
enum RespostaMsg : int {
    RespOK = 0,
    RespNao = 1,
    RespSim = 2,
    RespCancelado = 4,
    RespSimTodos = 5,
    RespNaoTodos = 6,
};

// One call of the box, as the caller gave it.
struct PedidoMensagem {
    QString texto;
    QString titulo;
    int tipo = MsgAviso;
    int tamanhoFonte = 16;
    QString botao0, botao1, botao2, botao3;
    QString nomeFonte = QStringLiteral("Arial");
    QString detalhes;
};

// Shows a message and answers the chosen button. Without a screen the messages go to the standard error
// output; the windows library registers the real dialog (TF_MsgTEF_Personalizada) at start, and tests
// install the scripted one (MensagensRoteirizadas), so a whole flow runs headless.
class ApresentadorMensagens {
public:
    virtual ~ApresentadorMensagens() = default;
    virtual int exibir(const PedidoMensagem& pedido) = 0;
    // The platform's plain message dialog (ShowMessage): one OK button, no icon.
    virtual void exibirSimples(const QString& texto) = 0;
    // The progress report box (Exibe_Msg_MostraAndamento): a title and a long text the user may copy,
    // closed with OK.
    virtual void exibirAndamento(const QString& titulo, const QString& texto) = 0;
    // A message asked for while a transaction is open: a programming error (the user would hold the
    // transaction's locks on every workstation while the box waits). The program logs it, keeps the
    // text for when the transaction ends, and answers what closing the box would; the scripted box
    // fails the test.
    virtual int recusarComTransacaoAberta(const PedidoMensagem& pedido);
};

// Installs the presenter (the previous one is released); nullptr restores the built-in one: the
// registered windows once a widget application exists, the standard error output otherwise.
void definirApresentadorMensagens(std::unique_ptr<ApresentadorMensagens> apresentador);
ApresentadorMensagens& apresentadorMensagens();

// What the windows library registers at start: the real box (nullptr while the program has no screen,
// then the standard error output serves), and its duties on the screen around every message: before
// it, close the wait window and release a keyboard and mouse block; after it, the block the printing
// routine needs again.
struct TelaMensagens {
    std::function<std::unique_ptr<ApresentadorMensagens>()> criarApresentador;
    std::function<void()> antes;
    std::function<void(const QString& texto)> depois;
};
void registrarTelaMensagens(TelaMensagens tela);

// Tells the user something the logic did inside a transaction (a character taken out of a stored text):
// shown when the transaction ends, at once when none is open.
void Avisa_Apos_Transacao(const QString& Texto, const QString& Titulo, int Tipo);
// The messages kept while a transaction was open, shown now that it ended.
void Exibe_Mensagens_Adiadas();
// The answer a box of this kind gives when closed without a choice: cancel where it exists, else "Não".
int Resposta_Sem_Escolha(const PedidoMensagem& pedido);

// Tells the user something or asks a question; "|" in Texto and Detalhes is a line break. Before the box
// shows, an open wait window is closed and a keyboard and mouse block is released; the answer is one of
// RespostaMsg. Never while a transaction is open (see recusarComTransacaoAberta). See TF_MsgTEF_Personalizada for the
// kinds, keys and button descriptions.
int ExibeMsg(const QString& Texto, const QString& Titulo, int Tipo, int TamanhoFonte = 16, const QString& Botao0 = {},
    const QString& Botao1 = {}, const QString& Botao2 = {}, const QString& Botao3 = {},
    const QString& NomeFonte = QStringLiteral("Arial"), const QString& Detalhes = {});

// The plain dialog of the platform, used where the system shows a bare text.
void ShowMessage(const QString& texto);

} // namespace pellurix
