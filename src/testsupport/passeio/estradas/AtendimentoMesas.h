#pragma once

#include "sales/tables/AberturaMesa.h"
#include "testsupport/passeio/Estrada.h"

#include <optional>

// What the table roads share: the open table a waiter or the cashier turns to, and the day's register the cashier
// opens before the till takes a table's money.
namespace pellurix::passeio {

// Which open tables a road draws from.
enum class DiaDaMesa {
    DeHoje, // opened on the step's day
    Anterior, // opened on an earlier day and still open (paid after midnight)
};

// An open table of the branch (kind "mesa"): drawn among those of `dia`; now and then any table of the branch (settled
// or cancelled, which the program refuses). Nothing when the list drawn is empty.
std::optional<MesaAbertaAgora> mesaAbertaDoPasseio(ContextoPasso& c, DiaDaMesa dia);
// A new table on the lowest free number, by the house's waiter; nothing (with the reason in `motivo`) when none opens.
std::optional<MesaAbertaAgora> novaMesa(QString& motivo);
// An open table of the step's day, or a new one when none (and now and then anyway); served when it has no line.
std::optional<MesaAbertaAgora> mesaParaAtender(ContextoPasso& c, int porCentoNova, QString& motivo);
// `linhas` lines typed by the waiter on the table.
void servirMesa(ContextoPasso& c, int chave, int linhas);

// The step's day's register open, as the register screen opens it: "Novo" and "Salvar" with the proposed department
// and shift, a register of an earlier day still open closed first (the one the shop left open overnight). Asked in
// `porCento` of the steps that find none; false when it stays closed.
bool caixaDoDiaAberto(ContextoPasso& c, int porCento);

} // namespace pellurix::passeio
