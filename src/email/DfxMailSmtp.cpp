/*
 * Gathers a message piece by piece in m_mensagem and sends it when Send is called. Attachments
 * given as bytes join the message at once, while file paths wait in m_arquivos until Send reads
 * them. Send then builds the MIME text and hands it to the SMTP client with the connection taken
 * from the public properties. A build that throws Erro and a send that is refused both reach the
 * caller as EDfxDFeException.
 */
#include "email/DfxMailSmtp.h"

#include "dfe/core/texto/DFeExcecao.h"
#include "email/ContaEmail.h"
#include "email/Mime.h"
#include "platform/Relogio.h"

namespace pellurix::email {

void TDfxMailSmtp::Clear()
{
    // Host, From and the other account properties keep their values, so the next message goes out
    // through the same account.
    m_mensagem = {};
    m_arquivos.clear();
}

void TDfxMailSmtp::AddAddress(const QString& endereco)
{
    m_mensagem.destinatarios << Divide_Destinatarios(endereco);
}

void TDfxMailSmtp::AddCC(const QString& endereco)
{
    m_mensagem.copias << Divide_Destinatarios(endereco);
}

void TDfxMailSmtp::AddBCC(const QString& endereco)
{
    m_mensagem.copiasOcultas << Divide_Destinatarios(endereco);
}

void TDfxMailSmtp::AddReplyTo(const QString& endereco)
{
    m_mensagem.responderPara << Divide_Destinatarios(endereco);
}

void TDfxMailSmtp::setSubject(const QString& assunto)
{
    m_mensagem.assunto = assunto;
}

void TDfxMailSmtp::setBody(const QStringList& linhas, const QString& textoAlternativo)
{
    // The body goes as plain text: the text without its tags when the lines carry any.
    m_mensagem.corpo = textoAlternativo.isEmpty() ? linhas.join(QStringLiteral("\r\n")) : textoAlternativo;
}

void TDfxMailSmtp::ClearAttachments()
{
    m_mensagem.anexos.clear();
    m_arquivos.clear();
}

void TDfxMailSmtp::AddAttachment(const QByteArray& dados, const QString& nome)
{
    m_mensagem.anexos << AnexoEmail { nome, dados };
}

void TDfxMailSmtp::AddAttachmentFile(const QString& arquivo)
{
    m_arquivos << arquivo;
}

void TDfxMailSmtp::Send()
{
    // Sender, priority and files go into a copy, so a second Send does not add the same files to
    // m_mensagem twice.
    MensagemEmail m = m_mensagem;
    m.remetente = From;
    m.nomeRemetente = FromName;
    m.prioridadeAlta = PrioridadeAlta;
    QByteArray bruto;
    try {
        m.anexos << Le_Anexos(m_arquivos);
        bruto = Gera_Mime(m, plataforma::agora());
    } catch (const Erro& erro) {
        throw dfe::EDfxDFeException(erro.mensagem());
    }
    ConexaoSmtp conexao;
    conexao.host = Host;
    conexao.porta = Porta_Da_Conta(QString(Port).remove(QLatin1Char(' ')));
    conexao.usuario = Username;
    conexao.senha = Password;
    // SetSSL wins when both switches are on.
    conexao.seguranca = SetSSL ? SegurancaSmtp::Implicita : SetTLS ? SegurancaSmtp::Starttls : SegurancaSmtp::Nenhuma;
    conexao.tempoLimiteMs = TempoLimiteMs;
    conexao.arquivoCAs = ArquivoCAs.isEmpty() ? Arquivo_CAs_Email() : ArquivoCAs;
    // SMTP delivers by the envelope and not by the headers, so the hidden copies must be listed
    // here too.
    const QStringList envelope = m.destinatarios + m.copias + m.copiasOcultas;
    const ResultadoSmtp resultado = Envia_Smtp(conexao, From, envelope, bruto);
    if (!resultado.enviado)
        throw dfe::EDfxDFeException(QStringLiteral("Erro ao enviar o e-mail: ") + resultado.erro);
}

} // namespace pellurix::email
