#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

// A credit that a settlement books on one of the store's bank accounts (MOV_BANC): a deposited cheque, a
// receivable paid into the account; and the debit of a payment made from the account (a payable paid with
// an issued cheque or a bank transfer), described by the same fields.
namespace pellurix {

struct TDescTransacao;

struct CreditoBancario {
    QString conta; // CTA_BAN.NUMERO_CONTA
    QString documento;
    Decimal valor;
    QDate lancamento; // DATA_LCTO: its place in the ledger
    QDate caixa; // DATA_CAIXA
    int contaPlano = 0; // CONTAS.CONTA
    QString historico;
    QString tipo; // "DC" deposited cheque, "OU" other
    int filial = 0; // 0: none
    QString situacao = QStringLiteral("AB"); // "AB" awaiting the bank, "OK" compensated (a bank return)
    qint64 numeroCompra = 0; // NUMERO_COMPRA: the purchase a debit pays; 0: none
    qint64 chave = 0; // CHAVE_MOV_BANC reserved by the caller (Reserva_Chaves_Movimento); 0: drawn here
};

// Inside the caller's unit of work, which holds the account locked (Com_Contas_Travadas): the credit (or debit) row with
// its balance, the balances after it recomputed, and the audit line "INCLUIU MOVIMENTO BANCÁRIO / ". The new
// key (from GEN_MOV_BANC_CHAVE).
qint64 Lanca_Credito_Bancario(const CreditoBancario& credito, TDescTransacao& transacao);

// The same for a debit ("D", the amount subtracted from the balance), its audit line the caller's history (empty:
// the credit's "INCLUIU MOVIMENTO BANCÁRIO / " line).
qint64 Lanca_Debito_Bancario(const CreditoBancario& debito, const QString& auditoria, TDescTransacao& transacao);

// The credits of one run (a bank return file) inside the caller's unit of work, which holds their accounts
// locked: every row written with the running balance it takes in ledger order (date, then key), then each
// account's balances walked once from the first of them, so rows already there after them are carried too; one
// audit line each, written together. Keys reserved by the caller are kept (reserved in the credits' ledger order,
// they need no rewriting), the others drawn here. Linear in the credits and the rows after the first of them,
// where one credit after another walked the rows after each. The keys, in the list's order.
QList<qint64> Lanca_Creditos_Bancarios(const QList<CreditoBancario>& creditos, TDescTransacao& transacao);

// `quantidade` keys of MOV_BANC from its generator, ascending, none given to any other workstation (the
// generator first moved past the table's highest key, as for one key).
QList<qint64> Reserva_Chaves_Movimento(int quantidade);

// Inside the caller's unit of work, which holds the account locked: the movement deleted and the balances after
// it recomputed. False when the movement is no longer stored.
bool Exclui_Movimento_Do_Ledger(qint64 chave, TDescTransacao& transacao);

} // namespace pellurix
