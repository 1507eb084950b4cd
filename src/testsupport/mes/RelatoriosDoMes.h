#pragma once

#include "testsupport/mes/CenarioMes.h"

#include <QStringList>

// The month-end reports run through their window-free cores and checked against what the month's roads did
// (their own totals), not against themselves. Each answers its failures in Portuguese; empty: passed.
namespace pellurix::mes {

// The month's documents as the roads report them.
struct DocumentosDoMes {
    Decimal pedidos; // the counter's and the tables' orders, net totals
    int quantidadePedidos = 0;
    Decimal nfce; // their NFC-e (every order issues one)
    Decimal nfe; // the invoices to companies that stand
    Decimal nfeCanceladas;
};
DocumentosDoMes documentosDoMes(const ResultadoMes& mes);

// The stock inventory of the branch at the end of day 0 equals the stock read then, and at the month's last
// day equals the stock now (itself checked against purchases, sales and adjustments).
QStringList conferirInventario(
    const QDate& diaZero, const QDate& fim, const teste::mes::EstoquePorProduto& inicial, int filial);

// The issued-document report (NFC-e and NF-e) of the period: each note the database holds authorised or
// cancelled listed once, with its value and status, and its totals equal to the month's documents.
QStringList conferirNotasEmitidas(const QDate& inicio, const QDate& fim, const DocumentosDoMes& documentos);

// The turnover report by document: one line per order of the month, summing to the month's orders.
QStringList conferirGiroDoMes(const QDate& inicio, const QDate& fim, const DocumentosDoMes& documentos);

// The management balance from the first day to the bank's return: product and service sales equal the month's
// orders and invoices to companies, bank revenue equals what the bank's return paid.
QStringList conferirBalanceteDoMes(
    const QDate& inicio, const QDate& fimBanco, const DocumentosDoMes& documentos, const ResultadoBanco& banco);

} // namespace pellurix::mes
