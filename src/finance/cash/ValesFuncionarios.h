#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Employee vouchers (VALES_FUN): money advanced to an employee from the till, kept within his voucher limit
// (FUNCIONA.LIMITE_VALE) over his open vouchers of every branch, settled or cancelled later. Issuing and
// settling write the voucher alone (no cash movement) on a date whose register is open.
namespace pellurix {

struct ValeFuncionario {
    qint64 numero = 0; // 0 for a new voucher
    QString funcionario; // FUNCIONA.CODIGO as typed
    QDate emissao;
    QString valor; // as typed ("" refused, "0,00" allowed)
    QString historico;
    // Read back only.
    QString nomeFuncionario;
    QString situacao; // "A" open, "Q" settled
    QDate baixa;
    int contaPlano = 0;
    int filial = 0;
};

std::optional<ValeFuncionario> Le_Vale(qint64 numero);
// The employee's open vouchers of every branch, 0 when none.
Decimal Soma_Vales_Abertos(int funcionario);
// Vouchers issued in the period, of every branch, in issue-date order.
QList<ValeFuncionario> Consulta_Vales(const QDate& de, const QDate& ate);

// The limit test of an issue (numero 0) or a change: the open sum without the voucher's stored value, plus
// the new value, against the limit. False after the boxes ("Funcionário não cadastrado.", the excess); a
// principal user may go on after the question, which sets `autorizado`.
bool Soma_Vale_Funcionario(int funcionario, qint64 numero, const Decimal& valor, bool& autorizado);

// Save: the checks in the register's order (each told; `campo` "FUNCIONARIO", "VALOR", "EMISSAO"), the limit
// test, the register day of the issue date, then one unit of work that locks the employee's row and checks
// the limit again against what other workstations committed meanwhile. The voucher's number, 0 when
// refused or failed.
struct ResultadoVale {
    qint64 numero = 0;
    QString campo;
};
ResultadoVale Grava_Vale(const ValeFuncionario& vale);

// Delete after the question (open and settled alike). True when deleted.
bool Exclui_Vale(qint64 numero);

// Settles the voucher ("Este Vale", "Número Vale") on the date into the cash account, only while it is open.
bool Baixa_Vale(qint64 numero, const QDate& data, int contaPlano);
// "Total Débito": every open voucher of the employee in one unit of work, or none.
bool Baixa_Vales_Total_Debito(const QString& funcionario, const QDate& data, int contaPlano);
// Reopens a settled voucher (register of its settlement date open); the account stays.
bool Cancela_Baixa_Vale(qint64 numero);

} // namespace pellurix
