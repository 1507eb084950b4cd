#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace pellurix::dfe {

class TDFeSSL;
class TDFeSSLHttpClass;

// One send on a thread of its own, so that the caller can give up at a hard time-out. It holds its own
// transport and shares only the facade's critical section.
class TDFeSendThread {
public:
    TDFeSendThread(TDFeSSL* ssl, std::unique_ptr<TDFeSSLHttpClass> transporte, std::shared_ptr<std::mutex> secao,
        const QByteArray& conteudo, const QString& url, const QString& soapAction, const QString& mimeType);
    // Waits for the body to end.
    ~TDFeSendThread();
    TDFeSendThread(const TDFeSendThread&) = delete;
    TDFeSendThread& operator=(const TDFeSendThread&) = delete;

    bool Terminou() const;
    QByteArray Resposta() const;
    QString Erro() const;
    // Status and transport error of the exchange, once it ended.
    int HTTPResultCode() const { return m_status; }
    int InternalErrorCode() const { return m_interno; }
    // Asks the transport to stop a transfer still running.
    void Abortar();

private:
    void executar(QByteArray conteudo, QString url, QString soapAction, QString mimeType);

    std::unique_ptr<TDFeSSLHttpClass> m_transporte;
    std::shared_ptr<std::mutex> m_secao;
    mutable std::mutex m_estado;
    QByteArray m_resposta;
    QString m_erro;
    std::atomic<bool> m_terminado { false };
    std::atomic<bool> m_transferindo { false };
    std::atomic<bool> m_abandonado { false };
    std::atomic<int> m_status { 0 };
    std::atomic<int> m_interno { 0 };
    std::thread m_thread;
};

} // namespace pellurix::dfe
