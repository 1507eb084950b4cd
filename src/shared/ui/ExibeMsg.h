#pragma once

#include <QString>
#include <QList>

#include <memory>

namespace pellurix {

// Kinds of the shared message box.
enum TipoMsg : int {
    MsgAviso = 0,          // warning, OK
    MsgPergunta = 1,       // "Sim" / "Não"
    MsgInformacao = 2,     // information, OK
    MsgErro = 3,           // error, OK
    MsgBotoesTexto = 4,    // two captioned buttons and "Cancelar (ESC)"
    MsgSimNaoTodos = 5,    // yes, no, yes to all, no to all
    MsgPersonalizada = 6,  // up to four described buttons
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

// Shows a message and answers the chosen button. The program installs the real dialog; tests install
// the scripted one (MensagensRoteirizadas), so a whole flow runs headless.
class ApresentadorMensagens {
public:
    virtual ~ApresentadorMensagens() = default;
    virtual int exibir(const PedidoMensagem& pedido) = 0;
    // The platform's plain message dialog (ShowMessage): one OK button, no icon.
    virtual void exibirSimples(const QString& texto) = 0;
};

// Installs the presenter (the previous one is released); nullptr restores the built-in one.
void definirApresentadorMensagens(std::unique_ptr<ApresentadorMensagens> apresentador);
ApresentadorMensagens& apresentadorMensagens();

int ExibeMsg(const QString& Texto, const QString& Titulo, int Tipo, int TamanhoFonte = 16,
             const QString& Botao0 = {}, const QString& Botao1 = {}, const QString& Botao2 = {},
             const QString& Botao3 = {}, const QString& NomeFonte = QStringLiteral("Arial"),
             const QString& Detalhes = {});

// The plain dialog of the platform, used where the system shows a bare text.
void ShowMessage(const QString& texto);

} // namespace pellurix
