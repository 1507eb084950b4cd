#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QString>

// A credit that a settlement books on one of the store's bank accounts (MOV_BANC): a deposited cheque, a
// receivable paid into the account.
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
    bool debito = false; // a cheque the store wrote (a purchase's): the amount leaves the account
    qint64 numeroCompra = 0; // the purchase a debit pays; 0: none
};

// Inside the caller's unit of work, which holds the account locked (Com_Contas_Travadas): the credit (or debit) row with
// its balance, the balances after it recomputed, and the audit line "INCLUIU MOVIMENTO BANCÁRIO / ". The new
// key (from GEN_MOV_BANC_CHAVE).
qint64 Lanca_Credito_Bancario(const CreditoBancario& credito, TDescTransacao& transacao);

} // namespace pellurix
