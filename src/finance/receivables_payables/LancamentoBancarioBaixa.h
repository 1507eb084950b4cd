#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QString>

// The bank credit of a receivable's settlement in forms 04 to 06 while EXIBIR_FORMA_PAGTO_CARTEIRA reads "N": the
// money went into one of the store's accounts, so the settlement books it there, alone or for a whole batch.
namespace pellurix {

struct TDescTransacao;

// The "Lançamento Bancário" group as typed.
struct LancamentoBancarioBaixa {
    QString conta; // CTA_BAN.NUMERO_CONTA
    QString filial; // "001 - LOJA"
    QString documento;
    QString contaCaixa; // the plan-of-accounts account
    QString historico;
};

// Account, document and cash-plan account typed; otherwise the box "Dados do lançamento bancário deve ser
// informado!" has said so.
bool Confere_Lancamento_Bancario(const LancamentoBancarioBaixa& lancamento);

// A bank form credits the account with what is received: nothing received is no credit, and a settlement by such a
// form (`forma` as chosen) receiving 0,00 is refused, told in a box (a credit of 0,00 went into the ledger).
bool Confere_Valor_Do_Credito(const QString& forma, const Decimal& recebido);

// Inside the caller's unit of work, which holds the account locked (Com_Contas_Travadas): the credit of the amount
// received on the payment date, kind "OU", document and history upper case and cut to their columns. Its key.
qint64 Lanca_Credito_Da_Baixa(
    const LancamentoBancarioBaixa& lancamento, const Decimal& recebido, const QDate& pagamento, TDescTransacao& t);

} // namespace pellurix
