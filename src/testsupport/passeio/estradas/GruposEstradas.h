#pragma once

#include "testsupport/mes/InstalacaoLoja.h"
#include "testsupport/passeio/Estrada.h"

#include <QStringList>

// The walk's roads, one group per area of the shop; estradasDoPasseio() lists them all.
namespace pellurix::passeio {

QList<Estrada> estradasDeVenda(); // orders: save, alter, cancel
QList<Estrada> estradasDeCaixa(); // register days and shifts, cash movements
QList<Estrada> estradasDeCompras(); // purchases: save, alter, delete, order conversion
QList<Estrada> estradasDeCompraXml(); // a purchase imported from a supplier's NF-e file
QList<Estrada> estradasDeEstoque(); // stock adjustments (save, delete) and transfers (save, alter, cancel)
QList<Estrada> estradasDaOficina(); // service orders: save, alter, close, reopen, settle, unsettle, delete, cancel
QList<Estrada> estradasDaNFSe(); // the workshop's NFS-e: issue, send a pending one, correct, delete, cancel
QList<Estrada> estradasDeTroca(); // returns and exchanges of the shop's sales
QList<Estrada> estradasDeFinanceiro(); // receivables, payables and the bank's return
QList<Estrada> estradasDeNotas(); // the sales' NFC-e and NF-e: issued, offline, sent, cancelled, corrected, voided
QList<Estrada> estradasDoBalcao(); // restaurant tables, the payment form change, card sales and the fiscal coupon
QList<Estrada> estradasDeDesconto(); // orders with a discount, within and above the user's limit
QList<Estrada> estradasDoCupomDoCaixa(); // the till: an order received with its coupon, the last coupon cancelled
QList<Estrada> estradasDoAtendimento(); // an order's roll printed, a table's waiter changed
QList<Estrada> estradasDosPapeisDoFinanceiro(); // bank movements compensated, cheque copies, bills, receivables printed
QList<Estrada> estradasDeCadastros(); // a product's register saved, an express product, a user's rights edited

// What a workstation process needs besides the month's workstation for the note roads: the consultation's fiscal
// buttons the windows install, the shop's NF-e folder shared with the other workstations (kept in `pastaMes`). The
// failure; empty when ready.
QString prepararEstacaoDasNotas(const QString& pastaMes);
// The end of a walk, on the coordinator: every note whose fate at the authority is unknown (a contingency note, a
// send without an answer, a note without status) settled through the program's own consultations, as the NFC-e
// manager and the order consultation make them, against the authority `peers` names, with the shop's shared files
// kept in `pastaMes`. The notes still waiting on the authority afterwards (or the failure to start), in Portuguese.
QStringList acertarNotasIncertas(const QString& pastaMes, const mes::PeersLoja& peers);
// The same for the workshop's NFS-e: every document sent whose fate is unknown (pending, holding its RPS) consulted by
// its RPS on the NFS-e screen ("Consultar"), which stores what the municipality holds. The failures to consult.
QStringList acertarNFSeIncertas();

// What day 0 adds for the roads (users, banks, settings), after the month's installation. The failures in
// Portuguese; empty when every road can run.
QStringList prepararEstradasDoPasseio();
// The suppliers, raw materials, composed products and first purchases and orders of the purchases' roads.
QStringList prepararEstradasDeCompras();
// The workshop's day 0: parts in its stock, and orders in each state (open, closed, settled), its register day
// closed after them.
QStringList prepararOficina();
// The shop's day 0 for the returns: a few sales, the register day opened for them when it was not, closed after.
QStringList prepararTrocas();
// Opening receivables and payables, the Safra slips.
QStringList prepararEstradasDeFinanceiro();
// For a database whose day zero holds rows as earlier versions wrote them (not the walk's own day 0): receivables
// settled together by one post-dated cheque before batches were numbered, a slip printed before a receivable named its
// bank, a partial settlement naming its balance by the start of its number. The failures in Portuguese.
QStringList prepararLinhasAntigasDoFinanceiro();
// The counter's day 0: the waiter's charge named and borne by the goods.
QStringList prepararBalcao();
// The cashiers made salespeople with discount limits per plan, without the right to give more.
QStringList prepararDescontos();
// The CFOP of an NF-e covering a consumer's coupon (5.929, 6.929), registered.
QStringList prepararNotas();

} // namespace pellurix::passeio
