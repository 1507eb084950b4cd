#pragma once

#include "testsupport/passeio/verdades/Verdades.h"

// The shop's truths, one group per area; verdadesDaLoja() lists them all.
namespace pellurix::passeio {

QList<Verdade> verdadesDasNotas(); // one live note per sale, the authority's status of every key
QList<Verdade> verdadesDoCaixa(); // register days: their money, closings, carries, one open at a time
QList<Verdade> verdadesDosTurnos(); // whose drawer a settlement went into, closed statements, the shift of a sale
QList<Verdade> verdadesDoEstoque(); // stock by its ledger, the ledger by the documents, average cost by the purchases
QList<Verdade> verdadesDosRecebiveis(); // receivables by the plans, settlements, bank credits, the ledger
QList<Verdade> verdadesDoPagar(); // payables by the purchases, payments and their forms
QList<Verdade> verdadesDosEstados(); // every document in a state its kind allows; a cancelled one moves nothing
QList<Verdade> verdadesDaNumeracao(); // every number used once per branch and series
QList<Verdade> verdadesDaOficina(); // a service order billed by a live NFS-e stands with it
QList<Verdade> verdadesDosDescontos(); // no discount above the limit of who gave it, unless authorised
QList<Verdade> verdadesDosRelatorios(); // the monthly reports count each sale once, as the definition of a sale
QList<Verdade> verdadesDoBalcao(); // every card charge confirmed pays a coupon that stands; tables in the day paid

} // namespace pellurix::passeio
