/*
 * Looks a CNPJ up in one of three web services and brings their different JSON layouts into one
 * set of fields. Consulta clears the fields, checks the number, sends the request to the address
 * Url picks from Provedor, and maps the answer in the branch of the same provider. Common steps
 * then complete the city code from the database and tidy the spaces. Refusals and failed requests
 * are raised as Erro; an answer that is not a JSON object gives false.
 */
#include "registry/people_fiscal_finance/ConsultaCnpjProvedor.h"

#include "registry/people_fiscal_finance/ConsultaCnpj.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/texto/Texto.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace pellurix {

namespace {
QString texto(const QJsonValue& v)
{
    // Numeric values such as a city code are written as plain digits, without exponent or
    // decimals. Unlike the direct look-up's cleaning, zeros and "*" are kept.
    if (v.isDouble())
        return QString::number(v.toDouble(), 'f', 0);
    const QString t = v.toString().trimmed();
    return t == QLatin1String("null") ? QString() : t;
}

// A provider's own error inside an answer the request accepted.
[[noreturn]] void erroDoProvedor(const QString& mensagem)
{
    throw Erro(QStringLiteral("Erro na consulta do CNPJ: ") + mensagem);
}

} // namespace

QString TDfxConsultaCNPJ::Url(const QString& numero) const
{
    switch (Provedor) {
    case ReceitaWS:
        return QStringLiteral("https://receitaws.com.br/v1/cnpj/") + numero;
    case CNPJWS:
        return QStringLiteral("https://publica.cnpj.ws/cnpj/") + numero;
    default:
        // Only this provider follows the configured address, and with it the https rule, so
        // building the address can itself raise an Erro.
        return Url_Consulta_CNPJ() + numero;
    }
}

void TDfxConsultaCNPJ::limpar()
{
    for (QString* c : { &RazaoSocial, &Fantasia, &Endereco, &Numero, &Complemento, &Bairro, &Cidade, &UF, &CEP,
             &Telefone, &EndEletronico, &IBGE_Municipio })
        c->clear();
}

bool TDfxConsultaCNPJ::Consulta(const QString& cnpj, const QString& /*captcha*/, bool removerEspacosDuplos)
{
    // Comes before every check, so a refused number, a failed request or an unreadable answer
    // leaves the fields empty instead of showing the previous company. It also matters for
    // IBGE_Municipio: the ReceitaWS branch does not set it, and an old code would stop the
    // database search further down.
    limpar();
    const QString numero = Somente_Digitos(cnpj);
    if (numero.size() != 14)
        throw Erro(QStringLiteral("CNPJ inválido: ") + cnpj + QStringLiteral(" (são precisos 14 dígitos)."));
    const RespostaHttp resposta = Requisicao_HTTP_GET(Url(numero), TimeOut);
    // On failure the body holds the error text, which becomes the message.
    if (!resposta.ok)
        throw Erro(resposta.corpo);
    QJsonParseError erro;
    const QJsonDocument documento = QJsonDocument::fromJson(resposta.corpo.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError || !documento.isObject())
        return false;
    const QJsonObject j = documento.object();
    const auto v = [](const QJsonObject& o, const char* chave) { return texto(o.value(QLatin1String(chave))); };

    switch (Provedor) {
    case ReceitaWS: {
        // This service reports its own errors inside an accepted answer, with "status" equal to
        // "ERROR".
        if (v(j, "status") == QLatin1String("ERROR"))
            erroDoProvedor(v(j, "message"));
        RazaoSocial = v(j, "nome");
        Fantasia = v(j, "fantasia");
        Endereco = v(j, "logradouro");
        Numero = v(j, "numero");
        Complemento = v(j, "complemento");
        Bairro = v(j, "bairro");
        Cidade = v(j, "municipio");
        UF = v(j, "uf");
        CEP = v(j, "cep");
        // Several telephones come separated by "/", and only the first is kept: "1111-1111 /
        // 2222-2222" gives "1111-1111".
        Telefone = v(j, "telefone").section(QLatin1Char('/'), 0, 0).trimmed();
        EndEletronico = v(j, "email");
        break;
    }
    case CNPJWS: {
        // Both keys must be present for the answer to count as an error.
        if (j.contains(QLatin1String("status")) && j.contains(QLatin1String("titulo")))
            erroDoProvedor(v(j, "titulo") + QStringLiteral(" - ") + v(j, "detalhes"));
        // Most of the data sits in this nested object. If it is absent, toObject gives an empty
        // one and the fields read from it come out empty without an error.
        const QJsonObject e = j.value(QLatin1String("estabelecimento")).toObject();
        RazaoSocial = v(j, "razao_social");
        Fantasia = v(e, "nome_fantasia");
        const QString tipo = v(e, "tipo_logradouro");
        Endereco = tipo.isEmpty() ? v(e, "logradouro") : tipo + QLatin1Char(' ') + v(e, "logradouro");
        Numero = v(e, "numero");
        Complemento = v(e, "complemento");
        Bairro = v(e, "bairro");
        const QJsonObject cidade = e.value(QLatin1String("cidade")).toObject();
        Cidade = v(cidade, "nome");
        IBGE_Municipio = v(cidade, "ibge_id");
        UF = v(e.value(QLatin1String("estado")).toObject(), "sigla");
        CEP = v(e, "cep");
        // Area code and number come apart: "11" and "33334444" give "1133334444".
        Telefone = v(e, "ddd1") + v(e, "telefone1");
        EndEletronico = v(e, "email");
        break;
    }
    default: {
        // A "message" alone is not enough: an answer that also holds "cnpj" is read as a
        // registration, unless "type" is present.
        if (j.contains(QLatin1String("type"))
            || (j.contains(QLatin1String("message")) && !j.contains(QLatin1String("cnpj"))))
            erroDoProvedor(v(j, "message"));
        // The same service as the direct look-up: its reading serves.
        TConsultaCNPJ brasil;
        // Preenche_Campos reads `response`, so the body must be set first; no second request is
        // made. The direct look-up's cleaning applies here too, including "0" for a missing house
        // number.
        brasil.response = resposta.corpo;
        if (!brasil.Preenche_Campos())
            return false;
        RazaoSocial = brasil.razaoSocial;
        Fantasia = brasil.nomeFantasia;
        Endereco = brasil.logradouro;
        Numero = brasil.numero;
        Complemento = brasil.complemento;
        Bairro = brasil.bairro;
        Cidade = brasil.municipio;
        UF = brasil.uf;
        CEP = brasil.cep;
        Telefone = brasil.fone1;
        EndEletronico = brasil.email;
        IBGE_Municipio = brasil.codigoMunicipio;
        break;
    }
    }
    // Runs when the answer brought no city code, the option is on and there is a name to search.
    // The state is part of the condition because cities in different states can share a name;
    // letter case does not matter.
    if (IBGE_Municipio.isEmpty() && PesquisarIBGE && !Cidade.isEmpty())
        IBGE_Municipio = Consulta_Valor_SQL(QStringLiteral("select first 1 CODIGO_MUNICIPIO_NFE from CIDADE where "
                                                           "upper(NOME_MUNICIPIO) = upper(?) and UF_SIGLA = ?"),
            { Cidade, UF.toUpper() })
                             .toString();
    if (removerEspacosDuplos) {
        // Compiled once and reused. "RUA  DAS   FLORES" becomes "RUA DAS FLORES"; state, CEP,
        // telephone, e-mail and city code are left as they came.
        static const QRegularExpression espacos(QStringLiteral(" {2,}"));
        for (QString* c : { &RazaoSocial, &Fantasia, &Endereco, &Numero, &Complemento, &Bairro, &Cidade })
            c->replace(espacos, QStringLiteral(" "));
    }
    return true;
}

void TDfxConsultaCNPJ::Captcha(QByteArray& /*imagem*/) const
{
    // Always raises, leaving the image untouched; Consulta likewise ignores its captcha argument.
    throw Erro(QStringLiteral("Este serviço de consulta não usa captcha."));
}

} // namespace pellurix
