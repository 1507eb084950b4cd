/*
 * Fetches a company's registration from a JSON web service and cleans it into text fields.
 * ConsultaCNPJ checks the service name and the digits, resolves the address, sends the request and
 * leaves the body in `response`; Preenche_Campos then reads the fields from there, so it can also
 * serve a body obtained elsewhere. Problems with the request are raised as Erro, while a body that
 * is not a JSON object only gives false. The time limit is one value shared by all the direct
 * look-ups of the process.
 */
#include "registry/people_fiscal_finance/ConsultaCnpj.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/texto/Texto.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>

namespace pellurix {

namespace {
const QString kBrasilApi = QStringLiteral("BRASILAPI");

// The service marks what it does not know with zeros, "*" or null.
QString valorLimpo(const QJsonValue& valor)
{
    // A key absent from the object arrives as undefined and ends up empty, just like null.
    if (valor.isNull() || valor.isUndefined())
        return {};
    // The 'f' format with no decimals keeps a long number in plain digits: 3550308 stays "3550308"
    // instead of turning into exponent notation.
    QString texto = valor.isDouble() ? QString::number(valor.toDouble(), 'f', 0) : valor.toString().trimmed();
    if (texto == QLatin1String("null") || texto.contains(QLatin1Char('*')))
        return {};
    // "0" and "000" become empty, "100" is kept. One "*" anywhere has already discarded the whole
    // value above.
    bool soZeros = !texto.isEmpty();
    for (const QChar c : std::as_const(texto))
        soZeros = soZeros && c == QLatin1Char('0');
    return soZeros ? QString() : texto;
}
} // namespace

QString Url_Consulta_CNPJ()
{
    const QString configurada
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Geral-URL_Consulta_CNPJ"), false).trimmed();
    if (configurada.isEmpty())
        return QStringLiteral("https://brasilapi.com.br/api/cnpj/v1/");
    // The answer fills a company's registration: it comes over a checked channel, or from this machine.
    const QUrl url(configurada);
    // https passes for any host, plain http only for localhost or a loopback address. An address
    // typed without a scheme is refused as well.
    const QString esquema = url.scheme().toLower();
    const bool local = url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || QHostAddress(url.host()).isLoopback();
    if (esquema != QLatin1String("https") && !(esquema == QLatin1String("http") && local))
        throw Erro(QStringLiteral("Erro ConsultaCNPJ: o endereço do serviço de consulta de CNPJ "
                                  "(Geral-URL_Consulta_CNPJ) deve começar por https://: ")
            + configurada);
    // The CNPJ's digits are appended directly to this text, so the configured address must bring
    // its own final "/".
    return configurada;
}

namespace {
int& tempoLimite()
{
    static int milissegundos = 30000;
    return milissegundos;
}
} // namespace

int Tempo_Limite_Consulta_CNPJ()
{
    return tempoLimite();
}

void definirTempoLimiteConsultaCNPJ(int milissegundos)
{
    // Takes effect from the next request, since ConsultaCNPJ reads the limit at each call.
    tempoLimite() = milissegundos;
}

bool TConsultaCNPJ::ConsultaCNPJ(const QString& texto, const QString& nomeApi)
{
    api = nomeApi;
    // The name is compared in upper case, so "BrasilAPI" is accepted too.
    if (api.toUpper() != kBrasilApi)
        throw Erro(
            QStringLiteral("Erro ConsultaCNPJ: API de consulta \"") + api + QStringLiteral("\" não implementada."));
    cnpj = Somente_Digitos(texto);
    if (cnpj.size() != 14)
        throw Erro(QStringLiteral("Erro ConsultaCNPJ: CNPJ Informado não possui 14 dígitos."));
    response.clear();
    semConexao = false;
    url = Url_Consulta_CNPJ();
    if (url.isEmpty())
        throw Erro(QStringLiteral("Erro ConsultaCNPJ: URL Não Definida"));
    const RespostaHttp resposta = Requisicao_HTTP_GET(url + cnpj, Tempo_Limite_Consulta_CNPJ());
    response = resposta.corpo;
    // Body and connection flag are stored before the throw below, so that a caller catching the
    // Erro can still read both.
    semConexao = resposta.semConexao;
    if (!resposta.ok)
        throw Erro(QStringLiteral("Erro ConsultaCNPJ:|") + response);
    // An accepted request may still carry an error text. The whole body is searched regardless of
    // case, and fromUtf8 keeps the accents of the phrases intact for the comparison.
    for (const char* frase :
        { "Erro ao fazer requisição GET", "bad_request", "BadRequestError", "inválido", "Not Found" }) {
        if (response.contains(QString::fromUtf8(frase), Qt::CaseInsensitive))
            throw Erro(QStringLiteral("Erro ConsultaCNPJ:|") + response);
    }
    return Preenche_Campos();
}

bool TConsultaCNPJ::Preenche_Campos()
{
    QJsonParseError erro;
    const QJsonDocument documento = QJsonDocument::fromJson(response.toUtf8(), &erro);
    // Leaves before any field is assigned, so an unreadable body does not alter them.
    if (erro.error != QJsonParseError::NoError || !documento.isObject())
        return false;
    const QJsonObject j = documento.object();
    const auto v = [&j](const char* chave) { return valorLimpo(j.value(QLatin1String(chave))); };
    razaoSocial = v("razao_social");
    nomeFantasia = v("nome_fantasia");
    logradouro = v("logradouro");
    // Only digits survive: "123 A" gives "123", while "S/N" gives an empty text that becomes "0"
    // further down.
    numero = Somente_Digitos(v("numero"));
    bairro = v("bairro");
    complemento = v("complemento");
    municipio = v("municipio");
    uf = v("uf");
    cep = v("cep");
    codigoMunicipio = v("codigo_municipio_ibge");
    fone1 = v("ddd_telefone_1");
    fone2 = v("ddd_telefone_2");
    email = v("email");
    tipoLogradouro = v("descricao_tipo_de_logradouro");
    situacao = v("descricao_situacao_cadastral");
    // "RUA" and "DAS FLORES" give "RUA DAS FLORES". The street was read afresh above, so a second
    // call does not double the prefix.
    if (!tipoLogradouro.isEmpty())
        logradouro = tipoLogradouro + QLatin1Char(' ') + logradouro;
    if (numero.isEmpty())
        numero = QStringLiteral("0");
    return true;
}

} // namespace pellurix
