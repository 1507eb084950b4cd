#pragma once

#include <QDate>
#include <QString>

// Opening a cash register with the balance carried over from the previous one, and deleting a register day.
// The user is told and asked before or after each unit of work, never while it is open.
namespace pellurix {

// Opens the register of the date ("dd/mm/yyyy"), shift and department (and operator) after the rules: an
// operator when registers are per operator (else the box and a silent abort), a valid date, no register of
// the same date, shift and department (and operator) even a closed one, no date before 01/01/2000, and the
// user's yes for a date before the first register. Then books the previous balance and says so. True when
// the register was opened.
bool Abre_Caixa(const QString& turno, const QString& departamento, const QString& data, const QString& operador);

// Books the "SALDO ANTERIOR" row (account -17) of the register of that date: the newest closing balance
// (account -16) of the previous register of the department, 0 when there is none; nothing when it is
// negative. Database errors reach the caller.
void Lanca_Saldo_Anterior_Caixa(
    const QString& data, const QString& turno, const QString& departamento, const QString& operador);

// Deletes the register day and its movements (under Geral-CaixaUnico the movements of every branch for that
// date, shift and department). False after the error box.
bool Exclui_Caixa(const QDate& data, int filial, const QString& turno, const QString& departamento);

} // namespace pellurix
