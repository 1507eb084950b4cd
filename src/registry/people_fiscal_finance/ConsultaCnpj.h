#pragma once

#include "shared/web/RequisicaoHttp.h"

#include <QString>

// The CNPJ look-up over a public web service (Brasil API): one GET per CNPJ, a JSON answer read into
// the company's registration fields.
namespace pellurix {

// The service's base address: the setting "Geral-URL_Consulta_CNPJ", else the public Brasil API one.
QString Url_Consulta_CNPJ();
int Tempo_Limite_Consulta_CNPJ(); // milliseconds (30 s)
void definirTempoLimiteConsultaCNPJ(int milissegundos);

class TConsultaCNPJ {
public:
    // Queries the service. Raises Erro for a service other than "BRASILAPI", a CNPJ without 14 digits, a
    // failed request and an answer holding one of the service's error phrases; answers false when the
    // answer cannot be read as the service's JSON.
    bool ConsultaCNPJ(const QString& cnpj, const QString& api);

    QString url;
    QString api;
    QString response; // the answer's body, or the request's error text
    bool semConexao = false; // the request failed before the service answered (no network, unknown host)
    QString cnpj;
    QString razaoSocial, nomeFantasia, logradouro, numero, bairro, complemento, municipio, uf, cep, codigoMunicipio,
        fone1, fone2, email, tipoLogradouro, situacao;

    // Reads `response` as the service's JSON answer into the fields; false when it cannot be read.
    bool Preenche_Campos();
};

} // namespace pellurix
