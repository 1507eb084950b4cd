/*
 * Runs one send on its own thread and keeps the response or error text for a caller that polls.
 * The shared mutex makes it wait its turn behind other exchanges. Abortar gives up on it, and the
 * destructor waits for the body to end.
 */
#include "dfe/core/seguranca/EnvioThread.h"

#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/transporte/SSLHttpClass.h"

namespace pellurix::dfe {

TDFeSendThread::TDFeSendThread(TDFeSSL* ssl, std::unique_ptr<TDFeSSLHttpClass> transporte,
    std::shared_ptr<std::mutex> secao, const QByteArray& conteudo, const QString& url, const QString& soapAction,
    const QString& mimeType)
    : m_transporte(std::move(transporte))
    , m_secao(std::move(secao))
{
    if (!ssl || !m_transporte || conteudo.isEmpty() || url.isEmpty())
        throw EDfxDFeException(QStringLiteral("TDFeSendThread, parâmetros inválidos"));
    // Started last, with the arguments copied into the thread, so the caller's texts need not
    // outlive this call.
    m_thread = std::thread(&TDFeSendThread::executar, this, conteudo, url, soapAction, mimeType);
}

TDFeSendThread::~TDFeSendThread()
{
    if (m_thread.joinable())
        m_thread.join();
}

void TDFeSendThread::executar(QByteArray conteudo, QString url, QString soapAction, QString mimeType)
{
    QByteArray resposta;
    QString erro;
    {
        // Raised before m_abandonado is read, the reverse of the order in Abortar, so that one
        // side notices the other.
        m_transferindo = true;
        const std::lock_guard trava(*m_secao);
        try {
            // Given up on while waiting for an earlier exchange: nothing may leave the machine any more.
            if (m_abandonado)
                throw EDfxDFeException(QStringLiteral("Conexão foi abortada"));
            resposta = m_transporte->Enviar(conteudo, url, soapAction, mimeType, {}, true);
        } catch (const std::exception& e) {
            // An exception leaving a thread function would end the process.
            erro = textoDoErro(e);
        }
        m_transferindo = false;
        // Stored before the response is published, as Terminou turns true with it.
        m_status = m_transporte->HTTPResultCode;
        m_interno = m_transporte->InternalErrorCode;
    }
    {
        const std::lock_guard estado(m_estado);
        m_resposta = resposta;
        m_erro = erro;
    }
    // Needed for an empty response without an error, which Terminou could not tell from a running
    // send.
    m_terminado = true;
}

bool TDFeSendThread::Terminou() const
{
    if (m_terminado)
        return true;
    const std::lock_guard estado(m_estado);
    return !m_resposta.isEmpty() || !m_erro.isEmpty();
}

QByteArray TDFeSendThread::Resposta() const
{
    const std::lock_guard estado(m_estado);
    return m_resposta;
}

QString TDFeSendThread::Erro() const
{
    const std::lock_guard estado(m_estado);
    return m_erro;
}

void TDFeSendThread::Abortar()
{
    m_abandonado = true;
    if (m_transferindo)
        m_transporte->Abortar();
}

} // namespace pellurix::dfe
