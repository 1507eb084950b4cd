/*
 * Looks up an address by its postal code over HTTP and turns the JSON answer into a
 * ResultadoBuscaCep that tells found, not found and failed apart. Callers get the service from
 * servicoCep(), which prefers an installed one and otherwise builds one from the setting. The
 * search blocks its caller in a local event loop until the reply finishes.
 */
#include "registry/people_fiscal_finance/BuscaCep.h"

#include "shared/config/Configuracao.h"
#include "shared/texto/Texto.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace pellurix {

namespace {
// Held inside a function so that it is created on first use, whatever the order of static
// initialisation.
std::unique_ptr<ServicoCep>& instalado()
{
    static std::unique_ptr<ServicoCep> servico;
    return servico;
}

ResultadoBuscaCep falha(const QString& erro)
{
    ResultadoBuscaCep r;
    r.erro = erro;
    return r;
}

// Going through QVariant accepts a number as well as a string; an absent key gives an empty text.
QString textoJson(const QJsonObject& o, const char* chave)
{
    return o.value(QLatin1String(chave)).toVariant().toString().trimmed();
}
} // namespace

ServicoViaCep::ServicoViaCep(QString modeloEndereco, int tempoLimiteMs)
    : m_modelo(std::move(modeloEndereco))
    , m_tempoLimiteMs(tempoLimiteMs)
{
}

ResultadoBuscaCep ServicoViaCep::buscar(const QString& cep)
{
    const QString digitos = Somente_Digitos(cep);
    // Anything but eight digits counts as not found, and no request is sent.
    if (digitos.size() != 8) {
        ResultadoBuscaCep r;
        r.situacao = ResultadoBuscaCep::NaoEncontrado;
        return r;
    }
    const QUrl url(m_modelo.arg(digitos));
    const bool local = url.host() == QLatin1String("127.0.0.1") || url.host() == QLatin1String("localhost")
        || url.host() == QLatin1String("::1");
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && !(local && url.scheme() == QLatin1String("http"))))
        return falha(QStringLiteral(u"Endereço do serviço de CEP inválido (use https): ") + url.toString());
    QNetworkAccessManager rede;
    QNetworkRequest pedido(url);
    pedido.setTransferTimeout(m_tempoLimiteMs);
    pedido.setRawHeader("Accept", "application/json");
    // Declared after the manager, so it is destroyed before it.
    std::unique_ptr<QNetworkReply> resposta(rede.get(pedido));
    QEventLoop espera;
    QObject::connect(resposta.get(), &QNetworkReply::finished, &espera, &QEventLoop::quit);
    // Keyboard and mouse events are held back while waiting, so the user can't start another
    // action from inside this call.
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    if (resposta->error() != QNetworkReply::NoError) {
        // The service answers a malformed code with 400: nothing to find.
        if (resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 400) {
            ResultadoBuscaCep r;
            r.situacao = ResultadoBuscaCep::NaoEncontrado;
            return r;
        }
        return falha(resposta->errorString());
    }
    QJsonParseError erroJson;
    const QJsonDocument doc = QJsonDocument::fromJson(resposta->readAll(), &erroJson);
    if (!doc.isObject())
        return falha(QStringLiteral(u"Resposta inválida do serviço de CEP: ") + erroJson.errorString());
    const QJsonObject o = doc.object();
    ResultadoBuscaCep r;
    // The presence of the key is enough; its value is not examined.
    if (o.contains(QLatin1String("erro"))) {
        r.situacao = ResultadoBuscaCep::NaoEncontrado;
        return r;
    }
    r.situacao = ResultadoBuscaCep::Encontrado;
    r.endereco = { textoJson(o, "logradouro"), textoJson(o, "bairro"), textoJson(o, "localidade"), textoJson(o, "uf"),
        textoJson(o, "ibge"), textoJson(o, "cep") };
    return r;
}

QString Endereco_Servico_CEP()
{
    const QString configurado
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("GERAL-ENDERECO_SERVICO_CEP"), false).trimmed();
    return configurado.isEmpty() ? QStringLiteral("https://viacep.com.br/ws/%1/json/") : configurado;
}

void definirServicoCep(std::unique_ptr<ServicoCep> servico)
{
    instalado() = std::move(servico);
}

ServicoCep& servicoCep()
{
    if (instalado())
        return *instalado();
    static std::unique_ptr<ServicoCep> padrao;
    // Rebuilt on each call so that a changed setting takes effect. This destroys the previous
    // default service, so a reference obtained earlier must not be kept.
    padrao = std::make_unique<ServicoViaCep>(Endereco_Servico_CEP());
    return *padrao;
}

} // namespace pellurix
