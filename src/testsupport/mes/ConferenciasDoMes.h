#pragma once

#include "testsupport/mes/CenarioMes.h"
#include "testsupport/mes/conferencia/ConferenciasMes.h"

#include <QStringList>

// The month's checks once every road has run, a list of failures in Portuguese (empty: passed).
namespace pellurix::mes {

struct ConferenciaDoMes {
    QDate inicio, fim; // the month's days
    QDate fimBanco; // the bank's return day, when its credits are booked
    QStringList pastasXml; // every fiscal XML the month wrote is under them
    teste::mes::EstoquePorProduto estoqueInicial; // read after day 0, before the first purchase
};

// Every fiscal XML valid and signed; the tax authority's memory equal to the database's and each sale (counter
// order or table) with one authorised note; numbering without repeats or unvoided gaps; each till day closed on
// its carry plus entries less exits; receivables against the bank; the turnover report against the documents;
// the stock against purchases, sales and adjustments.
QStringList conferirMes(const ResultadoMes& mes, const ConferenciaDoMes& periodo, const teste::SefazTeste& sefaz);

} // namespace pellurix::mes
