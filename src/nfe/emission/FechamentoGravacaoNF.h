#pragma once

#include "nfe/emission/GravacaoNF.h"
#include "nfe/emission/PassosNFe.h"
#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/ServicosEntradaPadrao.h"

#include <QDate>

// "Gravar F12" past the form's own preparations: the closing page cleaned and checked, the NF saved, then
// sent (with its DANFE) or the form cleared for the next NF.
namespace pellurix::nfe {

// Plans of value exactly 0 removed (negative ones stay); the net total above 0 (at least 0 for a
// complementary NF); the substitution-tax fields only with an item of an ST code; the three plan checks.
// False, with its message, at the first that fails; the quiet variant (`dialogo` false) writes no log
// lines and takes no complementary exception.
bool Valida_Fechamento_NF(NotaEntrada& nota, LogGravacaoNFe& log, const QDate& hoje, bool dialogo = true);
// The day in the issuer's state: the note is dated by its clock, whatever the workstation's zone.
QDate Hoje_No_Estado_Emitente(const NotaEntrada& nota);

// The mirror chosen after the save: the DANFE screen in mirror mode for the key and the client.
using EspelhoNF = std::function<void(qint64 chave, qint64 cliente)>;

// "Valida_Fechamento_E_Grava": the checks, the save with the send-or-mirror choice, then the chosen way:
// the emission chain for the saved key (the send page shown), a mirror, or a blank form. True when the NF
// was saved.
bool Valida_Fechamento_E_Grava(NotaEntrada& nota, EnvioNF& envio, ServicosEntradaNF& servicos, const QDate& hoje,
    const EspelhoNF& espelho, const OpcoesGravacaoNF& opcoes = {});
// The quiet variant for a caller that only wants the NF saved: no dialog, no sending, the form kept.
bool Valida_Fechamento_E_Grava_Sem_Dialogo(NotaEntrada& nota, const QDate& hoje, const OpcoesGravacaoNF& opcoes = {});

// The entry form's services with the emission: the form's own half, plus the save with its send-or-mirror
// choice, the send page, the emission steps, the NF manager and the cancellation.
class ServicosEmissaoNF : public ServicosEntradaPadrao {
public:
    bool gravarNF(NotaEntrada& nota) override;
    // The NF manager (its screen, registered by the windows) and the cancellation of the NF it answered.
    QString gerenciadorNF(NotaEntrada& nota) override;
    bool cancelarNF(NotaEntrada& nota, qint64 chave) override;
    // The other functions' "02": the correction letter's notice.
    void avisoCartaCorrecao() override;
    EnvioNF* paginaEnvio() override { return &m_envio; }
    // The emission steps of the NF-e (status, filling, XML, signature, validation, sending, DANFE).
    PassosEmissaoNF& passosEmissao() override { return m_passos; }
    PassosEmissaoNFe& passosNFe() { return m_passos; }
    // The loading steps: a stored NF altered or copied, an order or service order, a fiscal coupon.
    bool editarClonarNF(NotaEntrada& nota, const QString& modo, qint64 chave) override;
    qint64 recuperarPedido(NotaEntrada& nota) override;
    void recuperarCupom(NotaEntrada& nota) override;

private:
    EnvioNF m_envio;
    PassosEmissaoNFe m_passos;
};

} // namespace pellurix::nfe
