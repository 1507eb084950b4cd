#pragma once

#include <QString>
#include <memory>

// The web search of an address by its postal code (CEP), behind a seam: the program asks the service whose
// address is the setting GERAL-ENDERECO_SERVICO_CEP (a ViaCEP-style JSON service, "%1" standing for the
// eight digits); tests install their own.
namespace pellurix {

struct EnderecoCep {
    QString logradouro, bairro, cidade, uf, ibge, cep;
};

struct ResultadoBuscaCep {
    enum Situacao { Encontrado, NaoEncontrado, Falha };
    Situacao situacao = Falha;
    EnderecoCep endereco;
    QString erro; // what went wrong, for a Falha
};

class ServicoCep {
public:
    virtual ~ServicoCep() = default;
    virtual ResultadoBuscaCep buscar(const QString& cep) = 0;
};

// The service at an address. Only HTTPS with the certificate checked, except on the machine itself (loopback),
// where a plain HTTP peer is accepted; the answer must come within the time limit.
class ServicoViaCep : public ServicoCep {
public:
    explicit ServicoViaCep(QString modeloEndereco, int tempoLimiteMs = 5000);
    ResultadoBuscaCep buscar(const QString& cep) override;

private:
    QString m_modelo;
    int m_tempoLimiteMs;
};

QString Endereco_Servico_CEP();
// nullptr restores the service of the setting.
void definirServicoCep(std::unique_ptr<ServicoCep> servico);
ServicoCep& servicoCep();

} // namespace pellurix
