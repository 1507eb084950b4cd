#pragma once

#include <QString>

namespace pellurix {

struct TDescTransacao;

// Writes an NCM row and its audit line inside the caller's unit of work. The row's SEQUENCIA, which only orders
// the register's list (the code is the key), is the highest plus one, read from its descending index. False, with
// nothing written, when the code is registered already: another workstation registered it since the caller found it
// missing (this insert waited for that one and met its row).
bool Insere_NCM(const QString& codigo, const QString& descricao, const QString& auditoria, TDescTransacao& transacao);

} // namespace pellurix
