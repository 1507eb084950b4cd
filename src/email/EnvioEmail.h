#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The two ways the sending window sends, and the shared routines that reach them. The window only shows
// what is being sent and the server's status lines; the steps, the messages and the outcome are here.
namespace pellurix::email {

// What the window shows of a send.
class VisorEnvioEmail {
public:
    virtual ~VisorEnvioEmail() = default;
    // Recipients and subject, the attachment list (Carrega_Lista_Anexos) and the body (Carrega_Mensagem).
    virtual void Mostra_Envio(
        const QString& destinatarios, const QString& assunto, const QString& anexos, const QString& corpo)
        = 0;
    // The last line the SMTP conversation reported.
    virtual void Mostra_Status(const QString& linha) = 0;
};

// One send, as the callers give it.
struct PedidoEnvioEmail {
    QString destinatarios; // ";" or "," between addresses
    QString corpo;
    QString assunto;
    QString anexos; // "|" between paths
    QString conta; // "1" to "5"
};

// The window's own send (TF_EnviandoEmail.Envia_Email_Pela_Janela): internet, empty host, connection
// and send each told in their boxes. True when the server took the message.
bool Envia_Pela_Janela(const PedidoEnvioEmail& pedido, VisorEnvioEmail& visor);
// The send with a client of its own (TF_EnviandoEmail.Envia_Email_Conta): highest priority, the success
// box when the flag is "S", every failure in the one box "MSG-11032018174225". True when sent.
bool Envia_Pela_Conta(const PedidoEnvioEmail& pedido, const QString& mostrarEnviado, VisorEnvioEmail& visor);

// The sending window as the windows library registers it.
class JanelaEnvioEmail : public VisorEnvioEmail {
public:
    virtual void Exibe() = 0;
    virtual bool Envia_Email_Pela_Janela(const PedidoEnvioEmail& pedido) = 0;
    virtual bool Envia_Email_Conta(const PedidoEnvioEmail& pedido, const QString& mostrarEnviado) = 0;
};
// Without a registered window the sends run unseen.
void definirJanelaEnvioEmail(std::function<std::unique_ptr<JanelaEnvioEmail>()> criar);

// Sends through a window made for the call, shown only when `mostrarJanela` is "S"; the success box when
// `mostrarEnviado` is "S". Answers whether the message was sent.
bool Envia_Email(const QString& destinatarios, const QString& corpo, const QString& assunto, const QString& anexos,
    const QString& conta, const QString& mostrarEnviado, const QString& mostrarJanela);
// Sends through the shown window, one attachment path. False on any failure (told by the window), also
// when something unexpected escapes.
bool Envia_Email_Pela_Conta(const QString& destinatarios, const QString& corpo, const QString& assunto,
    const QString& anexo, const QString& conta);

} // namespace pellurix::email
