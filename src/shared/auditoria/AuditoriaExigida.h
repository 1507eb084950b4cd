#pragma once

#include <QString>

namespace pellurix {

struct TDescTransacao;

// As Auditoria_Sistema, but a failed insert (other than a key already taken) raises: for the callers whose
// action must not happen without its row (an issued report writes its row before the output starts).
bool Auditoria_Sistema_Exigida(const QString& acao, const QString& historico, TDescTransacao& transacao);

} // namespace pellurix
