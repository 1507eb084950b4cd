#pragma once

#include "nfe/emission/HospedeEmissaoNFe.h"
#include "nfe/entry/EnvioNF.h"

// The emission steps behind the entry form's chain (EnviarNFeDFX): status, filling, XML, signature,
// validation, sending and the DANFE print screen, sharing one host.
namespace pellurix::nfe {

class PassosEmissaoNFe : public PassosEmissaoNF {
public:
    // The host lends the send page; its component is made by the filling.
    explicit PassosEmissaoNFe(HospedeEmissaoNFe& hospede)
        : m_hospede(hospede)
    {
    }
    QString executar(PassoEmissao passo, EnvioNF& envio) override;

private:
    HospedeEmissaoNFe& m_hospede;
};

// The whole road for a saved NF: true only when every step answered "OK".
bool Emite_NFe(HospedeEmissaoNFe& hospede, qint64 chaveTabela);

} // namespace pellurix::nfe
