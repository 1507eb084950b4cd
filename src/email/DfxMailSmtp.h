#pragma once

#include "dfe/core/componente/ComponenteDFe.h"
#include "email/MensagemEmail.h"

// The fiscal-document components' mail, sent with the program's SMTP client. The electronic-invoice
// settings load a sender account into its properties; a failure raises EDfxDFeException with the reason
// and the server's answer.
namespace pellurix::email {

class TDfxMailSmtp : public dfe::TDfxMail {
public:
    QString Host;
    QString Port; // blanks ignored; empty or not a number: the protocol's own
    QString Username; // no login when empty
    QString Password;
    QString From;
    QString FromName;
    bool SetSSL = false; // TLS from the first byte
    bool SetTLS = false; // STARTTLS, required
    bool PrioridadeAlta = false;
    int TempoLimiteMs = 100000;
    // Authorities trusted besides the system's; empty: the installation's setting.
    QString ArquivoCAs;

    void Clear() override;
    void AddAddress(const QString& endereco) override;
    void AddCC(const QString& endereco) override;
    void AddBCC(const QString& endereco) override;
    void AddReplyTo(const QString& endereco) override;
    void setSubject(const QString& assunto) override;
    void setBody(const QStringList& linhas, const QString& textoAlternativo) override;
    void ClearAttachments() override;
    void AddAttachment(const QByteArray& dados, const QString& nome) override;
    void AddAttachmentFile(const QString& arquivo) override;
    void Send() override;

private:
    MensagemEmail m_mensagem;
    QStringList m_arquivos; // read when sending, so a missing file is told before connecting
};

} // namespace pellurix::email
