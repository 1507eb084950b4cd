#pragma once

#include "email/EnvioEmail.h"
#include "shared/forms/FormularioBase.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;

// The window every e-mail goes through ("Enviando email"): it shows recipients, subject, attachments,
// body and the SMTP conversation's status while the send blocks the main thread. Created for one send
// by the shared routines and freed after it.
namespace pellurix {

class TF_EnviandoEmail : public FormularioBase, public email::JanelaEnvioEmail {
    Q_OBJECT
public:
    explicit TF_EnviandoEmail(QWidget* pai = nullptr);

    bool Envia_Email_Pela_Janela(const QString& destinatarios, const QString& anexos, const QString& conta,
        const QString& corpo, const QString& assunto);
    bool Envia_Email_Conta(const QString& destinatarios, const QString& anexos, const QString& assunto,
        const QString& corpo, const QString& conta, const QString& mostrarEnviado);
    void Carrega_Lista_Anexos(const QString& anexos);
    void Carrega_Mensagem(const QString& corpo);

    // JanelaEnvioEmail
    void Mostra_Envio(
        const QString& destinatarios, const QString& assunto, const QString& anexos, const QString& corpo) override;
    void Mostra_Status(const QString& linha) override;
    void Exibe() override;
    bool Envia_Email_Pela_Janela(const email::PedidoEnvioEmail& pedido) override;
    bool Envia_Email_Conta(const email::PedidoEnvioEmail& pedido, const QString& mostrarEnviado) override;

    QLineEdit* C_EmailDestino = nullptr;
    QLineEdit* C_AssuntoEmail = nullptr;
    QListWidget* C_ListaAnexos = nullptr;
    QPlainTextEdit* C_MensagemEmail = nullptr;
    QProgressBar* ProgressEmail = nullptr;
    QLabel* BarraStatus = nullptr;

private:
    void redesenhar();
};

} // namespace pellurix
