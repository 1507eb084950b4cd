#include "shared/web/RequisicaoHttp.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

namespace pellurix {

namespace {
RequisicaoHttp& requisicaoInstalada()
{
    static RequisicaoHttp requisicao;
    return requisicao;
}

RespostaHttp falha(const QString& url, const QString& causa)
{
    return { false,
        QStringLiteral("Erro ao fazer requisição GET.\r\nURL: ") + url + QStringLiteral("\r\nErro: ") + causa };
}
} // namespace

RespostaHttp Requisicao_HTTP_GET(const QString& url, int milissegundos)
{
    if (requisicaoInstalada())
        return requisicaoInstalada()(url);
    QNetworkAccessManager rede;
    QNetworkRequest pedido { QUrl(url) };
    pedido.setTransferTimeout(milissegundos);
    pedido.setHeader(QNetworkRequest::UserAgentHeader, kAgenteHttp);
    std::unique_ptr<QNetworkReply> resposta(rede.get(pedido));
    QEventLoop espera;
    QObject::connect(resposta.get(), &QNetworkReply::finished, &espera, &QEventLoop::quit);
    if (!resposta->isFinished())
        espera.exec();
    const QString corpo = resposta->isOpen() ? QString::fromUtf8(resposta->readAll()) : QString();
    const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status > 0 && (status < 200 || status > 299)) {
        const QString razao = resposta->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        // The service's own words about the refusal follow the status (the CNPJ look-up shows them).
        return falha(
            url, (QStringLiteral("HTTP %1 %2").arg(status).arg(razao).trimmed() + QLatin1Char(' ') + corpo).trimmed());
    }
    if (resposta->error() != QNetworkReply::NoError) {
        const bool esgotado = resposta->error() == QNetworkReply::OperationCanceledError
            || resposta->error() == QNetworkReply::TimeoutError;
        RespostaHttp r = falha(url, esgotado ? QStringLiteral("Connection timed out") : resposta->errorString());
        // Errors below the HTTP answer: nothing of the service was heard.
        r.semConexao = status == 0 && resposta->error() < QNetworkReply::ContentAccessDenied;
        return r;
    }
    return { !corpo.isEmpty(), corpo };
}

void definirRequisicaoHttp(RequisicaoHttp requisicao)
{
    requisicaoInstalada() = std::move(requisicao);
}

} // namespace pellurix
