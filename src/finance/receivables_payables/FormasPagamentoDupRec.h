#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The payment forms a receivable is settled in (DUP_REC.FORMA_PG, table FORMA_PG_DUPREC): the list the
// settlement screens offer by EXIBIR_FORMA_PAGTO_CARTEIRA, which of them need the register day and which
// book a bank credit.
namespace pellurix {

// "01 - Carteira Dinheiro" ... "09 - PIX"; only the first three when the key reads "S".
QStringList Formas_Pagamento_DupRec();
// The code at the start of a list text ("04 - Crédito  on line" -> 4); nothing when it is no integer.
std::optional<int> Codigo_Forma_Pagamento(const QString& item);
// Cash-like forms need the register day of the payment date open: 1-3, and 7-9 unless the key reads "S".
bool Forma_Exige_Caixa(int codigo);
// Forms 4-6 book a bank credit only when the key reads exactly "N".
bool Forma_Lanca_Credito_Bancario(int codigo);
// True when FORMA_PG_DUPREC holds the code; PIX (9) is added, in a unit of its own, when it is the one missing.
bool Garante_Forma_Pagamento(int codigo);

} // namespace pellurix
