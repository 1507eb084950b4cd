#pragma once

#include <QString>
#include <QStringList>

namespace pellurix {

struct TDescTransacao;

// Leaves one row in AUDITOR for a change or a report: who (iCodigoUsuario, and iCodigoAutorizador in the
// history), when, which branch, the action letter ("I", "A", "E", "C") and the history (cut to 200
// characters with the authoriser). Written inside the caller's transaction, so it is committed or rolled
// back with the change; call it between the writes and the commit. Nothing is written when the branch's
// Geral-Registrar_Auditoria is "N", unless the history holds "#*FORCAR_GRAVACAO=SIM*#" (always removed).
// A key already taken is skipped (the generator is then moved past it); any other failure of the insert
// leaves the save going on without the row, with a line in the operation log. Raises only when called
// without an open transaction. True.
bool Auditoria_Sistema(const QString& acao, const QString& historico, TDescTransacao& transacao);

// As Auditoria_Sistema; the wait window of the key recovery is shown only when the flag is set.
bool Auditoria_Sistema_Aguarde(
    const QString& acao, const QString& historico, TDescTransacao& transacao, bool mostrarAguarde);

// Several rows of one action at once (the stock lines of a sale), with the same rules: the switch read
// once, the keys reserved together from the generator, one statement for every row. A key already taken
// falls back to Auditoria_Sistema for that row. True.
bool Auditoria_Sistema_Varios(const QString& acao, const QStringList& historicos, TDescTransacao& transacao);

} // namespace pellurix
