/*
 * Runs one blocking HTTP GET by spinning a local event loop until the reply finishes, then turns
 * the outcome into a RespostaHttp. An installed replacement function is called instead, before any
 * network object is created. While waiting, handlers watch the size and the deadline, and the
 * first reason to cut decides the error text. The outcome is then judged in order: own cut, size,
 * HTTP status, network error, success.
 */
#include "shared/web/RequisicaoHttp.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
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

// Why a request was cut short by us, not by the peer.
enum class Corte { Nenhum, Tempo, Tamanho };

QString textoLimite()
{
    return QStringLiteral("a resposta passou do limite de %1 bytes").arg(kLimiteCorpoHttp);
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
    // Declared after `rede`, which is its parent, so the reply is deleted first and not a second
    // time by the manager.
    std::unique_ptr<QNetworkReply> resposta(rede.get(pedido));
    // The body is taken as it arrives, so the reply's own buffer never holds more than one read.
    resposta->setReadBufferSize(64 * 1024);
    QByteArray bruto;
    Corte corte = Corte::Nenhum;
    // The reason is stored before abort(), which finishes the reply and so ends the wait; without
    // it the cut would look like any cancelled request.
    const auto cortar = [&](Corte motivo) {
        if (corte == Corte::Nenhum)
            corte = motivo;
        resposta->abort();
    };
    // Refuses an oversized body as soon as its length is declared. A missing Content-Length reads
    // as 0 and passes, leaving the running count in readyRead to catch it.
    QObject::connect(resposta.get(), &QNetworkReply::metaDataChanged, resposta.get(), [&] {
        if (resposta->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kLimiteCorpoHttp)
            cortar(Corte::Tamanho);
    });
    QObject::connect(resposta.get(), &QNetworkReply::readyRead, resposta.get(), [&] {
        bruto += resposta->readAll();
        if (bruto.size() > kLimiteCorpoHttp)
            cortar(Corte::Tamanho);
    });
    // The transfer timeout on the request starts again whenever data moves, so this timer is what
    // bounds the total time.
    QTimer prazo;
    prazo.setSingleShot(true);
    QObject::connect(&prazo, &QTimer::timeout, resposta.get(), [&] { cortar(Corte::Tempo); });
    QEventLoop espera;
    QObject::connect(resposta.get(), &QNetworkReply::finished, &espera, &QEventLoop::quit);
    // A reply that has already finished will not signal again, and the loop would wait forever.
    if (!resposta->isFinished()) {
        prazo.start(milissegundos);
        espera.exec();
    }
    prazo.stop();
    if (corte == Corte::Tamanho)
        return falha(url, textoLimite());
    if (corte == Corte::Tempo)
        return falha(url, QStringLiteral("Connection timed out"));
    if (resposta->isOpen())
        bruto += resposta->readAll();
    if (bruto.size() > kLimiteCorpoHttp)
        return falha(url, textoLimite());
    const QString corpo = QString::fromUtf8(bruto);
    const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means no HTTP answer came, which is left to the error check below.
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
