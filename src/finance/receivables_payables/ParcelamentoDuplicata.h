#pragma once

#include <QDate>
#include <QString>

// The split of one open receivable into instalments ("Gerar Parcel" on the receivables form): the dialog's
// fields checked, then, in one unit of work, the receivable replaced by open receivables base/01, base/02 ...
// due 30 days apart, bearer "999".
namespace pellurix {

// The split dialog's fields as typed.
struct PedidoParcelamento {
    QString cliente; // "0010 - JOAO": the code before the first blank
    QString total; // "100,00"
    QString quantidade;
    QString primeiroVencimento; // "dd/mm/yyyy"
    QString base; // up to 10 characters
};

// The dialog's OK: the first field refused (its control name, after the message), empty when all pass.
QString Confere_Parcelamento_Duplicata(const PedidoParcelamento& pedido);

// Right DPR_EDIT; a settled or order-tied receivable refused; a total other than the receivable's value, or a client
// other than its own, refused naming both (the instalments replace it); an instalment number already held by another
// receivable refused before anything is written; the question; then one unit of work: the receivable
// deleted, the instalments written (split as every instalment plan is, DivideEmParcelas: 100 in 3 gives
// 33,34 + 33,33 + 33,33, 10 in 16 eight of 0,62 and eight of 0,63) and the audit line. True when committed.
bool Parcela_Duplicata_Receber(qint64 ordem, const PedidoParcelamento& pedido);

} // namespace pellurix
