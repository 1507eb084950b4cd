#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The settlements of post-dated cheques (CHEQ_PRE): the marked ones deposited into a bank account (one "DC"
// credit each) or passed to a supplier, one cheque on a date, the open ones of a deposit date, and the
// cancellation that reopens a cheque. Each is one unit of work, and each takes a cheque only while it is
// still open (or settled, to reopen it), so two workstations never settle the same cheque twice.
namespace pellurix {

struct DestinoBaixaCheques {
    bool deposito = true; // else passed to the supplier
    QString contaBancaria; // CTA_BAN.NUMERO_CONTA
    QString contaCaixa; // CONTAS.CONTA booked against
    QString fornecedor; // FORNECE.CODIGO
    QDate data; // settlement date
    int filial = 0; // branch of the bank movements
};

// After the right CPRE_BX and the form's checks (marked total above 0, date, open register, destination),
// settles the cheques in the order given. True when all were settled; otherwise nothing was written (told).
bool Baixa_Cheques_Marcados(
    const QList<qint64>& chaves, const Decimal& totalMarcado, const DestinoBaixaCheques& destino);

// Settles one cheque on the date, no bank movement (right CPRE_BX, open register). True when settled.
bool Baixa_Cheque_Pre(qint64 chave, const QDate& data);

// Settles every open cheque of the deposit date on the settlement date after the question; the number
// settled (0 when none or declined, told).
int Baixa_Cheques_Por_Vencimento(const QDate& baixa, const QDate& deposito);

// The numbers of the settled payables the cheque paid, given to their supplier (empty: none).
QStringList Duplicatas_Pagas_Pelo_Cheque(qint64 chave);

// Reopens a settled cheque (right CPRE_CAN_BX, open register of its settlement date) and deletes its own
// deposit credit (its number, amount, type "DC" and settlement date), recomputing that account. A cheque that paid
// settled payables is refused naming them (their cancellation gives it back). True when reopened.
bool Cancela_Baixa_Cheque_Pre(qint64 chave);

} // namespace pellurix
