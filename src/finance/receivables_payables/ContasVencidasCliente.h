#pragma once

#include <QString>

// The overdue-receivables check the sales screens run before a client buys: a client with open
// receivables due before today is announced, and the sale goes on only when the user confirms and holds
// the right PED_REC_ATRASO (or another user authorises it).
namespace pellurix {

// True at once when Pedido-AlertaDupRec_Vencidas is not "S", for a code that is not a registered client or
// is the consumer (1), for a quote ("ORC") or a fiscal coupon ("ECF"), and for a client with nothing overdue.
bool Validar_contas_a_receber_do_cliente(const QString& codigoCliente, const QString& tipoDocumento);

} // namespace pellurix
