#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The bank movement consultation: the movements of one account (or "Todas") over a period, the marks with
// their signed total ("Saldo Marcado:"), the settlement of the marked rows and its cancellation.
namespace pellurix {

struct LinhaMovimentoBancario {
    qint64 chave = 0;
    QDate data;
    QString conta;
    QString documento;
    QString historico;
    QString debitoCredito;
    Decimal valor;
    QString situacao;
    Decimal saldo;
    int filial = 0;
    QString nomeContaPlano;
};

// Items of the account combo: "Todas" and every account; "Nenhuma conta encontrada" alone without one.
QStringList Carrega_Contas_Consulta();
// The rows of the period, in ledger order; `conta` "TODAS" (any case) or empty lists every account.
QList<LinhaMovimentoBancario> Movimentos_Periodo(const QString& conta, const QDate& de, const QDate& ate);

// The marked total after marking (or unmarking) a row: a credit adds when marked, a debit subtracts.
Decimal Total_Marcado(const Decimal& total, const LinhaMovimentoBancario& linha, bool marcar);
// A settled row cannot be marked (told). True when it may be.
bool Pode_Marcar_Movimento(const LinhaMovimentoBancario& linha);

// Settles the marked rows (the current row alone when none is marked) after the question, in one unit of
// work; refused as a whole when one of them is settled already or gone (as the table says now). Then the
// account of the combo is reprocessed (with its question) and the success told. True when settled.
bool Baixa_Movimentos_Marcados(const QList<qint64>& marcados, qint64 atual, const QString& contaDoCombo);

// Reopens ("AB") the settled row after the question, then reprocesses as above. True when reopened.
bool Cancela_Baixa_Movimento(qint64 chave, const QString& contaDoCombo);

} // namespace pellurix
