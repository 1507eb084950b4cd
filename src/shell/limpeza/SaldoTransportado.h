#pragma once

#include <QDate>
#include <optional>

// What a purge deletes of the bank's movements leaves its sum in the ledger.
namespace pellurix {

struct FiltroLinhas;
struct TDescTransacao;

// Deletes the bank movements the filter selects, in the caller's unit of work, and keeps their sum: the accounts are
// locked first, and each account and branch gets one carried-forward row of what its deleted rows added ("SALDO
// TRANSPORTADO", already compensated, so nobody reconciles it) dated `corte` (none: the last date deleted); each
// account's balances are then recomputed from its remaining rows. A later purge deletes that row like any other and
// carries it on in its own sum.
void Apaga_Movimento_Bancario_Transportando(
    const FiltroLinhas& filtro, const std::optional<QDate>& corte, TDescTransacao& transacao);

} // namespace pellurix
