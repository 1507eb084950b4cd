#pragma once

#include <QString>

// Cancelling a settlement: the receivable is open again with no payment, and everything the settlement wrote
// goes with it in one unit of work (the bank credit, with the account's balances recomputed; the post-dated
// cheque received; the balance receivable of a partial payment; the sale reopened). A receivable settled in a
// batch takes the whole batch with it: every receivable of it, its balances, its cheque, its bank credit. A batch
// settled before batches were numbered is recognised by its rows where that is certain, and refused otherwise.
namespace pellurix {

// The receivables form's "Cancel Baixa" and the consultation's "Cancel. Baixa": `situacao` and
// `dataPagamento` as the caller shows them ("Quitada", "dd/mm/yyyy"), the receivable by its number. Right
// DPR_CAN_BX; refused while a bank credit is compensated ("OK"), a cheque settled ("B") or the balance
// receivable no longer stands as the settlement wrote it (settled, or split, edited or deleted: deleting it then
// would leave the client owing twice), naming it. The question names the other receivables of a batch. True when
// cancelled, and for a receivable that was still open (told); false when refused, declined or failed (told,
// nothing changed).
bool BaixarDocumento(const QString& situacao, const QString& dataPagamento, const QString& numero);

} // namespace pellurix
