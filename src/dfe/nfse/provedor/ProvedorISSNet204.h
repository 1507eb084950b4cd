#pragma once

#include "dfe/nfse/provedor/ProvedorABRASFv2.h"

// The provider of Brasília: ISSNet in the ABRASF layout 2.04. It signs what the platform requires, wraps
// its queries in "Pedido", names the homologation municipality in cancellations and offers the link query.
namespace pellurix::dfe::nfse {

class TDfxNFSeProviderISSNet204 : public TDfxNFSeProviderABRASFv2 {
public:
    using TDfxNFSeProviderABRASFv2::TDfxNFSeProviderABRASFv2;

    void Configuracao() override;
    QString NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) override;

protected:
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override;
    // The client of the operation's address; raises naming the environment without one.
    std::unique_ptr<TDfxNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

    // The consultations are the model's own messages, unsigned, as the published schema has them.
    void MontarMsgCancelarNFSe(TNFSeCancelaNFSeResponse& resposta, const TNFSeParamsResponse& params) override;

    void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& resposta) override;
    virtual void MontarMsgConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& resposta, const TNFSeParamsResponse& params);
    void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& resposta) override;
};

} // namespace pellurix::dfe::nfse
