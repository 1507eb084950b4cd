#pragma once

#include "nfe/emission/PassosNFe.h"
#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/ServicosEntradaNF.h"

// What the previous NF-e screen calls of the shared cores: the previous family's texts and rules, the NF
// manager and the send page. Saving, the loaders and the side screens are not there yet and say so.
namespace pellurix::nfe {

// The previous family's policy values.
PoliticaFamiliaNF Politica_NF_Legada();

class ServicosEntradaLegado : public ServicosIndisponiveis {
public:
    // `passos`: the emission steps the runs use (not owned); none: the NF-e steps these services keep.
    explicit ServicosEntradaLegado(PassosEmissaoNF* passos = nullptr);

    PoliticaFamiliaNF politica() const override { return Politica_NF_Legada(); }
    // The manager opened as "NF_ASSISTENTE": its progress into this send page, its voiding under the NF's
    // issuing branch.
    QString gerenciadorNF(NotaEntrada& nota) override;
    PassosEmissaoNF& passosEmissao() override;
    EnvioNF* paginaEnvio() override { return &m_envio; }
    // Item saving and the page checks
    bool gravarItem(NotaEntrada& nota) override;
    // Leaving the items: their check; true when the recipient page is shown.
    bool validarItens(NotaEntrada& nota) override;
    // Leaving the recipient: the items checked again with the recipient's state, then the recipient; true
    // when the closing is shown.
    bool validarDestinatario(NotaEntrada& nota) override;
    // Save and closing check: the shared check and save with this family's choice and mirror; the next NF
    // laid out as this screen lays it.
    bool gravarNF(NotaEntrada& nota) override;
    void prepararNovaNF(NotaEntrada& nota) override;

private:
    PassosEmissaoNF* m_passos = nullptr;
    EnvioNF m_envio;

    // NF-e emission steps
public:
    // The NF-e steps used when none were given (status, filling, XML, signature, validation, sending, DANFE).
    PassosEmissaoNFe& passosNFe() { return m_passosNFe; }

private:
    PassosEmissaoNFe m_passosNFe;

    // Stored NF, orders, fiscal coupon, cancellation and correction letter (the shared cores)
public:
    bool editarClonarNF(NotaEntrada& nota, const QString& modo, qint64 chave) override;
    qint64 recuperarPedido(NotaEntrada& nota) override;
    void recuperarCupom(NotaEntrada& nota) override;
    // The manager's "CANCELAR_NF": its progress on this send page.
    bool cancelarNF(NotaEntrada& nota, qint64 chave) override;
    void avisoCartaCorrecao() override;
};

} // namespace pellurix::nfe
