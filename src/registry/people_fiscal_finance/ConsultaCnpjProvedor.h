#pragma once

#include <QByteArray>
#include <QString>

// The CNPJ look-up over one of three public providers (Brasil API, ReceitaWS, CNPJ WS), which the client
// register offers beside the direct Brasil API look-up. One GET per look-up through the same request as
// TConsultaCNPJ (HTTPS with certificate checks, the time-out below), the JSON answer read by key.
namespace pellurix {

class TDfxConsultaCNPJ {
public:
    enum Provedores { BrasilAPI = 1, ReceitaWS = 2, CNPJWS = 3 };

    int Provedor = BrasilAPI;
    bool PesquisarIBGE = false; // fill the municipality's IBGE code from the city table when the answer lacks it
    int TimeOut = 30000; // milliseconds

    // Queries the provider and fills the answer. Raises Erro for a CNPJ without 14 digits, a failed request
    // (its text names the HTTP status or "Connection timed out") and an error the provider reports; false
    // when the answer cannot be read. None of the three providers asks a captcha: the text is not sent.
    bool Consulta(const QString& cnpj, const QString& captcha = {}, bool removerEspacosDuplos = false);
    // The captcha image of the provider: none of the three has one, so it raises.
    void Captcha(QByteArray& imagem) const;

    // The provider's address for a CNPJ's digits.
    QString Url(const QString& digitos) const;

    QString RazaoSocial, Fantasia, Endereco, Numero, Complemento, Bairro, Cidade, UF, CEP, Telefone, EndEletronico,
        IBGE_Municipio;

private:
    void limpar();
};

} // namespace pellurix
