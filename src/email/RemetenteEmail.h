#pragma once

#include <QString>

// The sender chooser's entries ("3 - loja@x.com") as the e-mail screens use them.
namespace pellurix::email {

// The account an entry sends with: its first character ("1" to "5").
QString Conta_Do_Remetente(const QString& item);
// Remembers the entry for this installation folder (ConfigIB.ini, DIVERSOS, ULTIMO_EMAIL).
void Lembra_Remetente(const QString& item);
// "Excluir": after the technician's authorisation, empties the seven keys of the entry's account. True
// when the account was emptied; refused (or no entry), the account stays as it was.
bool Exclui_Remetente(const QString& item);

} // namespace pellurix::email
