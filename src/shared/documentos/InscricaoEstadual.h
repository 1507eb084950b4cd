#pragma once

#include <QString>

namespace pellurix {

// Check digits of a state registration by the rules of its state (the 26 states and DF): lengths,
// prefixes and check digits as each state's tax authority publishes them. Punctuation is ignored; "ISENTO"
// is valid for any state; an unknown state or an empty registration is not. This is the per-state rule the
// electronic-invoice validator asks for; the client register's own check (Valida_Inscricao_Estadual) looks
// only at whether a company has a registration and a state.
bool inscricaoEstadualValida(const QString& inscricao, const QString& uf);

} // namespace pellurix
