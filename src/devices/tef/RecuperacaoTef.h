#pragma once

#include <QStringList>
#include <optional>

// Puts the TEF state right: at start-up and after a failed coupon, an answer still in the manager's folder
// is not confirmed (NCN) and the transactions recorded during a sale that did not end are cancelled (CNC).
namespace pellurix::tef {

int TEF_Inicializa(bool liberarImpressora, int rede);
int TEF_VerificaOperacaoPendente(int transacao);
bool TEF_CancelaTransacoesPendentes(bool inicio);
// The card transactions recorded for the sale, settled by whether the sale stands: those of a sale that stands
// confirmed, those of one that does not undone (not confirmed when still pending, cancelled when confirmed); the record
// dropped. What became of each, one line each; none when something could not be settled (the record stays).
std::optional<QStringList> TEF_AcertaTransacoesDaVenda(bool vendaGravada);
// The card transactions kept for the coupon document, its coupon cancelled: cancelled at the network (CNC) as the
// recovery cancels them. What became of each; none when one was not cancelled (it stays pending for the next start).
std::optional<QStringList> TEF_CancelaCartoesDoCupom(int chaveCupom);
// Whether cards can be cancelled at the network now: TEF on, its manager answering, and no other sale's transactions
// pending (those are settled by the next start first).
bool TEF_PodeCancelarCartoes();
// At start-up, with TEF enabled on the machine: TEF_Inicializa for the last network operated, the transactions a run
// that ended mid-sale left recorded first settled by whether their sale stands.
void TEF_InicializaNaPartida();

} // namespace pellurix::tef
