#pragma once

#include "shared/core/Decimal.h"

#include <QString>

// Credit of a client on the order: what is still free of his two limits (boleto, cumulative account and
// promissory note; post-dated cheque), shown while the order is typed and checked when it is concluded.
// The consumer (client 1) buys without limits.
namespace pellurix {

// What the last refresh of the credit panel found (the three values the conclusion reads).
struct CreditoDisponivel {
    Decimal boleto; // LIMITE_CREDITO - open receivables
    Decimal cheque; // LIMITE_CHEQ_PRE - cheques not yet deposited
    Decimal total; // both, minus the products total of the document
};

// Geral-Controlar_Lim_Cred = "S".
bool Controle_Limite_Credito_Ativo();

// Open receivables of the client (DUP_REC, SITUACAO 'A'); 0 when none or unreadable.
Decimal FxSaldoBolAcu(const QString& codigoCliente);
// Post-dated cheques of the client still to be deposited (after today); 0 when none or unreadable.
Decimal FxSaldoChePre(const QString& codigoCliente);

// The panel's refresh for the client and the products total: with the control off nothing changes and
// the answer is 0; for the consumer the values become 0 and the text empty (0); otherwise the values and
// the text of both panels are written (1).
int AtualizaPainelLimiteCredito(
    const QString& codigoCliente, const Decimal& totalProdutos, CreditoDisponivel& valores, QString& textoPainel);

// Whether the conclusion must ask LiberacaoVendaLimiteCredNegativo: a kind charged beyond what is free,
// or the whole beyond the total while something is charged on credit.
bool Precisa_Liberacao_Credito(
    const CreditoDisponivel& valores, const Decimal& valorBoleto, const Decimal& valorCheque);

// The conclusion's check of a sale charged `valorBoleto` to boleto/cumulative/promissory plans and
// `valorCheque` to post-dated cheques: true when it may be concluded. An exceeded kind is shown in the
// "CRÉDITO VENDA A PRAZO" box and needs its right (PED_LIM_CRED_BO, PED_LIM_CRED_CH; an authoriser may
// give it). A cash plan and the consumer pass.
bool LiberacaoVendaLimiteCredNegativo(
    const QString& codigoCliente, bool planoAVista, const Decimal& valorBoleto, const Decimal& valorCheque);

} // namespace pellurix
