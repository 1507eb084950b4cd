#pragma once

#include "testsupport/passeio/verdades/Verdades.h"

// The shop's truths, one group per area; verdadesDaLoja() lists them all.
namespace pellurix::passeio {

QList<Verdade> verdadesDasNotas(); // one live note per sale, the authority's status of every key
QList<Verdade> verdadesDoCaixa(); // register days: their money, closings, carries, one open at a time
QList<Verdade> verdadesDoEstoque(); // stock and average cost by the documents
QMap<QString, Decimal> estoqueMovidoPelosDocumentos(); // DiaZero::estoqueDosDocumentos of the moment
QList<Verdade> verdadesDosRecebiveis(); // receivables by the plans, settlements, bank credits, the ledger
QList<Verdade> verdadesDoPagar(); // payables by the purchases, payments and their forms
QList<Verdade> verdadesDosEstados(); // every document in a state its kind allows; a cancelled one moves nothing
QList<Verdade> verdadesDaNumeracao(); // every number used once per branch and series
QList<Verdade> verdadesDoBalcao(); // every card charge confirmed pays a coupon that stands; tables in the day paid

} // namespace pellurix::passeio
