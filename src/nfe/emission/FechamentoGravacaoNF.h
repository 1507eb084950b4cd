#pragma once

#include "nfe/emission/GravacaoNF.h"
#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/ServicosEntradaNF.h"

#include <QDate>

// "Gravar F12" past the form's own preparations: the closing page cleaned and checked, the NF saved, then
// sent (with its DANFE) or the form cleared for the next NF.
namespace pellurix::nfe {

// Plans of value exactly 0 removed (negative ones stay); the net total above 0 (at least 0 for a
// complementary NF); the substitution-tax fields only with an item of an ST code; the three plan checks.
// False, with its message, at the first that fails; the quiet variant (`dialogo` false) writes no log
// lines and takes no complementary exception.
bool Valida_Fechamento_NF(NotaEntrada& nota, LogGravacaoNFe& log, const QDate& hoje, bool dialogo = true);

// "Valida_Fechamento_E_Grava": the checks, the save with the send-or-mirror choice, then the chosen way:
// the emission chain for the saved key (the send page shown), a mirror, or a blank form. True when the NF
// was saved.
bool Valida_Fechamento_E_Grava(NotaEntrada& nota, EnvioNF& envio, ServicosEntradaNF& servicos, const QDate& hoje,
    const OpcoesGravacaoNF& opcoes = {});
// The quiet variant for a caller that only wants the NF saved: no dialog, no sending, the form kept.
bool Valida_Fechamento_E_Grava_Sem_Dialogo(NotaEntrada& nota, const QDate& hoje, const OpcoesGravacaoNF& opcoes = {});

// The entry form's services of this core: the recipient's mandatory data, the save and its send-or-mirror
// choice. The other services stay those of the built-in set until their own cores provide them.
class ServicosEmissaoNF : public ServicosIndisponiveis {
public:
    bool validarDestinatario(NotaEntrada& nota) override;
    bool gravarNF(NotaEntrada& nota) override;
    EnvioNF* paginaEnvio() override { return &m_envio; }
    // The loading steps: a stored NF altered or copied, an order or service order, a fiscal coupon.
    bool editarClonarNF(NotaEntrada& nota, const QString& modo, qint64 chave) override;
    qint64 recuperarPedido(NotaEntrada& nota) override;
    void recuperarCupom(NotaEntrada& nota) override;

private:
    EnvioNF m_envio;
};

} // namespace pellurix::nfe
