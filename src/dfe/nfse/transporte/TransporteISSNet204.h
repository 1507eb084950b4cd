#pragma once

#include "dfe/nfse/transporte/VariantesTransporteNFSe.h"

// The SOAP client of the ISSNet 2.04 service (Brasília): the operations it offers, each with its SOAP
// operation and answer element, and the answers whose inner XML may come escaped as text.
namespace pellurix::dfe::nfse {

class TDfxNFSeXWebserviceISSNet204 : public TDfxNFSeXWebserviceSoap11 {
public:
    using TDfxNFSeXWebserviceSoap11::TDfxNFSeXWebserviceSoap11;

    QString Recepcionar(const QString& cabecalho, const QString& mensagem) override;
    QString RecepcionarSincrono(const QString& cabecalho, const QString& mensagem) override;
    QString GerarNFSe(const QString& cabecalho, const QString& mensagem) override;
    QString ConsultarLote(const QString& cabecalho, const QString& mensagem) override;
    QString ConsultarNFSePorRps(const QString& cabecalho, const QString& mensagem) override;
    QString ConsultarNFSePorFaixa(const QString& cabecalho, const QString& mensagem) override;
    QString ConsultarNFSeServicoPrestado(const QString& cabecalho, const QString& mensagem) override;
    QString ConsultarNFSeServicoTomado(const QString& cabecalho, const QString& mensagem) override;
    QString ConsultarLinkNFSe(const QString& cabecalho, const QString& mensagem) override;
    QString Cancelar(const QString& cabecalho, const QString& mensagem) override;
    QString SubstituirNFSe(const QString& cabecalho, const QString& mensagem) override;

protected:
    QString TratarRetorno(const QString& resposta) override;

private:
    QString Chamar(
        const QString& operacao, const QString& elementoResposta, const QString& cabecalho, const QString& mensagem);
};

} // namespace pellurix::dfe::nfse
