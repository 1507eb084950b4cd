#pragma once

#include "shared/caixa/DiaDeCaixa.h"

#include <QDate>
#include <QString>
#include <optional>

// Opening a cash register with the balance carried over from the previous one, and deleting a register day.
// The user is told and asked before or after each unit of work, never while it is open.
namespace pellurix {

struct TDescTransacao;

// Opens the register of the date ("dd/mm/yyyy"), shift and department (and operator) after the rules: an
// operator when registers are per operator (else the box and a silent abort), a valid date, no register of
// the same date, shift and department (and operator) even a closed one, no date before 01/01/2000, and the
// user's yes for a date before the first register. Then, in one unit of work, refuses (naming it) an earlier
// shift of the same date and department (and operator) still open, the register's day before this one still open
// (it has no closing to carry, and one register keeps one day open), or a later day of the register already there
// (it carried the balance before it), and books the previous balance; says so. Two openings of the register
// branch wait for each other in their units, so neither misses the day the other opens.
// True when the register was opened.
bool Abre_Caixa(const QString& turno, const QString& departamento, const QString& data, const QString& operador);

// Books the "SALDO ANTERIOR" row (account -17) of the register of that date inside the caller's unit of
// work: the newest closing balance (account -16) of the department's register day just before this one (an
// earlier shift of the same date, else the latest earlier date; of the same operator when registers are per
// operator), 0 when there is none; nothing when it is negative. Database errors reach the caller.
void Lanca_Saldo_Anterior_Caixa(const QString& data, const QString& turno, const QString& departamento,
    const QString& operador, TDescTransacao& transacao);

// The start-up opening of the day's register: when registers are not per operator, no "LOJA" register of
// the register branch is open, GERAL-FECHAMENTO_CAIXA or GERAL-DATA_CAIXA is "S" and no register of today
// exists in the branch, today's "LOJA" register of shift "01" is opened with its previous balance in one
// unit of work, holding the day it carries as Abre_Caixa does (a day before it reopened meanwhile is told and nothing
// opened). A failure is told after the rollback. True when a register was opened.
bool Abre_Caixa_Inicio();

// A closed register day that a later day of the same register (branch and department; operator when one is
// given) already carried cannot be opened again: the later days would keep the old balance. The refusal naming
// that later day ("Não é possível reabrir o caixa do dia ..."); nothing when there is none. Read inside the
// caller's unit of work when one is given.
std::optional<QString> Reabertura_Recusada(const DiaDeCaixa& dia, const TDescTransacao* transacao = nullptr);

// Opens a closed register day again inside the caller's unit of work: the day (of the register branch; of the
// operator when one is given) back to "A" and its closing balance row ("SALDO DE CAIXA", account -16) deleted
// with its audit line, so the next closing books the day's whole balance once. False when the day was not
// closed (nothing is changed then). A day a later one carried meanwhile raises the refusal above.
bool Reabre_Dia_Caixa(const DiaDeCaixa& dia, TDescTransacao& transacao);

// The key of a new cash movement (CAIXA), drawn from its generator.
qint64 Proxima_Chave_Caixa();

// Index that refuses a second register of the same branch, date, shift, department and operator.
inline constexpr const char* kIndiceDiaCaixa = "UX_AB_CAIX_DIA";

// Deletes the register day and its movements (under Geral-CaixaUnico the movements of every branch for that
// date, shift and department); where registers run per operator, the day and movements of that operator alone (every
// operator's when none is given). False after the error box; a day that holds a movement the till wrote for a sale of
// a closed shift (LancamentoDaVenda.h), or that a later day of its register already carried (that day's opening
// balance would keep the deleted movements), is refused so, nothing deleted.
bool Exclui_Caixa(
    const QDate& data, int filial, const QString& turno, const QString& departamento, const QString& operador = {});
// Why that day cannot be deleted (such a movement, or the later day, named), read before its questions; nothing when
// it can go.
std::optional<QString> Recusa_Exclusao_Caixa(
    const QDate& data, int filial, const QString& turno, const QString& departamento, const QString& operador = {});

} // namespace pellurix
