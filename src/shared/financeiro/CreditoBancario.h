#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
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
};

// Inside the caller's unit of work, which holds the account locked (Com_Contas_Travadas): the credit (or debit) row with
// its balance, the balances after it recomputed, and the audit line "INCLUIU MOVIMENTO BANCÁRIO / ". The new
// key (from GEN_MOV_BANC_CHAVE).
qint64 Lanca_Credito_Bancario(const CreditoBancario& credito, TDescTransacao& transacao);

// The same for a debit ("D", the amount subtracted from the balance), its audit line the caller's history (empty:
// the credit's "INCLUIU MOVIMENTO BANCÁRIO / " line).
qint64 Lanca_Debito_Bancario(const CreditoBancario& debito, const QString& auditoria, TDescTransacao& transacao);

// Inside the caller's unit of work, which holds the account locked: the movement deleted and the balances after
// it recomputed. False when the movement is no longer stored.
bool Exclui_Movimento_Do_Ledger(qint64 chave, TDescTransacao& transacao);

} // namespace pellurix
