#pragma once

// Puts the TEF state right: at start-up and after a failed coupon, an answer still in the manager's folder
// is not confirmed (NCN) and the transactions recorded during a sale that did not end are cancelled (CNC).
namespace pellurix::tef {

int TEF_Inicializa(bool liberarImpressora, int rede);
int TEF_VerificaOperacaoPendente(int transacao);
bool TEF_CancelaTransacoesPendentes(bool inicio);
// At start-up, with TEF enabled on the machine: TEF_Inicializa for the last network operated.
void TEF_InicializaNaPartida();

} // namespace pellurix::tef
