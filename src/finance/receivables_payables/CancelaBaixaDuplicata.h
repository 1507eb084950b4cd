#pragma once

#include <QString>

// Cancelling the settlement of one receivable: it is open again with no payment, and everything the
// settlement wrote goes with it in one unit of work (the bank credit, with the account's balances recomputed;
// the post-dated cheque received; the balance receivable of a partial payment; the sale reopened).
namespace pellurix {

// The receivables form's "Cancel Baixa" and the consultation's "Cancel. Baixa": `situacao` and
// `dataPagamento` as the caller shows them ("Quitada", "dd/mm/yyyy"), the receivable by its number. Right
// DPR_CAN_BX; refused while the bank credit is compensated ("OK"), the cheque settled ("B") or the balance
// receivable settled. True when cancelled, and for a receivable that was still open (told); false when
// refused, declined or failed (told, nothing changed).
bool BaixarDocumento(const QString& situacao, const QString& dataPagamento, const QString& numero);

} // namespace pellurix
