#pragma once

#include <QString>

// Returned cheques of a buyer, asked before an order, a quote for a client or a service order is closed.
namespace pellurix {

// True when the sale may go on: the buyer has no open returned cheque (CHEQ_DEV with SITUACAO "A") under
// the CPF/CNPJ nor under the client code; otherwise the user is told their number and total and asked
// whether to go on, and "Sim" still needs the right PED_CHQ_DEV_A (an authoriser's password is accepted).
// A CPF/CNPJ without digits identifies nobody and is not searched.
bool Verifica_Cheques_Devolvidos(const QString& cpfCnpj, const QString& codigoCliente);

} // namespace pellurix
