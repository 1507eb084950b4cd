#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

// The running balance of the store's bank accounts (MOV_BANC.SALDO): the rows of one account in ledger
// order (DATA_LCTO, then CHAVE_MOV_BANC) carry the signed sum of their amounts up to and including the row,
// "C" adding VALOR and anything else subtracting it. Every writer of an account's movements keeps the rule
// inside its own unit of work: it locks the account (Trava_Conta_Bancaria) before its first write, so the
// writers of one account take turns, and recomputes the balances from the first row it touched.
namespace pellurix {

struct TDescTransacao;

// A place in an account's ledger: the rows from it onward are recomputed.
struct PosicaoLedger {
    QDate data;
    qint64 chave = 0;
};

// Locks the account's CTA_BAN row until the caller's transaction ends. A concurrent writer that holds it
// makes this wait and then raise the conflict (Conflito_Concorrencia): the caller starts over.
void Trava_Conta_Bancaria(const QString& conta, TDescTransacao& transacao);

// A change of the ledger the recomputation takes into account before it is written: a row that leaves the
// account (deleted, moved) and a row that enters it or moves within it (inserted, edited), with its date and
// signed amount. The writers recompute first and write the row after: a large update is far cheaper in a
// transaction that has not changed the table yet.
struct LinhaLedger {
    qint64 chave = 0;
    QDate data;
    Decimal valorComSinal;
};
struct MudancaLedger {
    std::optional<qint64> sai;
    std::optional<LinhaLedger> entra;
};

// Rewrites SALDO of the account's rows from the position onward (every row without one), in the caller's
// transaction, from the balance of the row just before it, as the ledger will be after the change. Only rows
// whose balance changes are written (an entering row that is not stored yet is not written).
void Recalcula_Saldos_Conta(const QString& conta, TDescTransacao& transacao,
    const std::optional<PosicaoLedger>& desde = std::nullopt, const MudancaLedger& mudanca = {});

// The balance of the row just before the position, 0 when there is none.
Decimal Saldo_Antes_De(const QString& conta, const PosicaoLedger& posicao, TDescTransacao& transacao);

// Runs a unit of work on the accounts (locked first, in a fixed order), committing when `trabalho` returns;
// a unit that lost a race with another writer is rolled back and run again by the one runner (Repete_Se_Conflito).
void Com_Contas_Travadas(const QStringList& contas, const std::function<void(TDescTransacao&)>& trabalho);

// Recomputes every balance of the account in one unit of work. False when the account has no movement,
// when the question "Deseja reprocessar o movimento bancário?" is declined (with `perguntar`) and when the
// unit failed, which is told ("ERRO REPROCESSAR MOV. BANC.") and rolled back.
bool Reprocessa_Movimento_Bancario(const QString& conta, bool perguntar);

// The signed amount of a MOV_BANC row of the alias (none: the bare columns) as the ledger adds it, in SQL.
QString Valor_Com_Sinal_Ledger(const QString& alias = {});

// The account's balance: SALDO of its last row in ledger order, 0 without movements.
Decimal Saldo_Conta_Bancaria(const QString& conta);

} // namespace pellurix
