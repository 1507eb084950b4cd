#pragma once

#include "shared/core/Decimal.h"

#include <QString>
#include <optional>

// The salesperson and the delivery person of an order (employees of FUNCIONA), and the waiter's service
// charge. Identifying a salesperson by his password never changes who is logged on, nor the branch.
namespace pellurix {

// Employee 1: the delivery person of a document that names none.
inline constexpr int CodigoEntregadorPadrao = 1;

// "7" -> "007": the code fields' form (digits, zero-padded to three).
QString Normaliza_Codigo_Funcionario(const QString& codigo);
// The code as FUNCIONA holds it when the employee is registered; nothing for an empty or unknown code.
std::optional<QString> Funcionario_Registrado(const QString& codigo);
// The employee's name; empty when none.
QString Nome_Do_Funcionario(const QString& codigo);
// FUNCIONA.VENDEDOR = "S".
bool Funcionario_E_Vendedor(const QString& codigo);

// The code written with the document: the code unchanged when registered; otherwise the logged user's,
// after the warning "MSG-18052017115942 - VENDEDOR / Entregador inválido".
QString TrataVendEntreg(const QString& codigo);

// The salesperson types his password ("Senha do vendedor :"): his code when any enabled user's password
// was typed, nothing when cancelled. The session's user and branch stay as they are.
std::optional<int> Identifica_Vendedor_Por_Senha();
// The same with another label: the user whose password was typed.
std::optional<int> Usuario_Da_Senha(const QString& rotulo);

// The waiter's service charge: 10 % of the base, rounded to cents.
Decimal Valor_Gorjeta(const Decimal& baseServico);
// What the order and table screens say when no line bears the charge (nothing is added).
QString Aviso_Gorjeta_Sem_Base();

} // namespace pellurix
