#pragma once

#include "dfe/core/componente/ComponenteDFe.h"
#include "email/MensagemEmail.h"
#include "email/TransporteSmtp.h"

// The fiscal-document components' mail, sent with the program's SMTP client. The caller (the
// electronic-invoice settings) loads the sender account into it; a failure raises EDfxDFeException with
// the reason and the server's answer.
namespace pellurix::email {

class TDfxMailSmtp : public dfe::TDfxMail {
public:
    // Connection and sender of one of the branch's accounts ("1" to "5"), read now.
    void Carrega_Conta(const QString& conta);

    ConexaoSmtp Conexao;
    QString From;
    QString FromName;
    bool PrioridadeAlta = false;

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
