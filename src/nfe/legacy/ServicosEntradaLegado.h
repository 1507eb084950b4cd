#pragma once

#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/ServicosEntradaNF.h"

// What the previous NF-e screen calls of the shared cores: the previous family's texts and rules, the NF
// manager and the send page. Saving, the loaders and the side screens are not there yet and say so.
namespace pellurix::nfe {

// The previous family's policy values.
PoliticaFamiliaNF Politica_NF_Legada();

class ServicosEntradaLegado : public ServicosIndisponiveis {
public:
    // `passos`: the emission steps the runs use (not owned); none: the steps say they are not available.
    explicit ServicosEntradaLegado(PassosEmissaoNF* passos = nullptr);

    PoliticaFamiliaNF politica() const override { return Politica_NF_Legada(); }
    // The manager opened as "NF_ASSISTENTE": its progress into this send page, its voiding under the NF's
    // issuing branch.
    QString gerenciadorNF(NotaEntrada& nota) override;
    PassosEmissaoNF& passosEmissao() override;
    EnvioNF* paginaEnvio() override { return &m_envio; }
    // Save and closing check: the shared check and save with this family's choice and mirror; the next NF
    // laid out as this screen lays it.
    bool gravarNF(NotaEntrada& nota) override;
    void prepararNovaNF(NotaEntrada& nota) override;

private:
    PassosEmissaoNF* m_passos = nullptr;
    EnvioNF m_envio;
};

} // namespace pellurix::nfe
