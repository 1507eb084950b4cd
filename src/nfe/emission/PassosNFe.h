#pragma once

#include "nfe/emission/HospedeEmissaoNFe.h"
#include "nfe/entry/EnvioNF.h"

#include <functional>
#include <memory>

// The emission steps behind the entry form's chain (EnviarNFeDFX): status, filling, XML, signature,
// validation, sending and the DANFE print screen. The status step, first of a chain, starts a new host on
// the send page it is given; the later steps share it.
namespace pellurix::nfe {

class PassosEmissaoNFe : public PassosEmissaoNF {
public:
    QString executar(PassoEmissao passo, EnvioNF& envio) override;
    // The host of the current emission (its step memos and labels); none before the first step.
    HospedeEmissaoNFe* hospede() const { return m_hospede.get(); }
    // Given to each new host (tests put a sleeper that does not wait).
    std::function<void(int)> dormir;

private:
    HospedeEmissaoNFe& hospedePara(EnvioNF& envio);
    std::unique_ptr<HospedeEmissaoNFe> m_hospede;
};

// The whole road for a saved NF on that send page: true only when every step answered "OK".
bool Emite_NFe(EnvioNF& envio, qint64 chaveTabela, PassosEmissaoNFe& passos);

} // namespace pellurix::nfe
