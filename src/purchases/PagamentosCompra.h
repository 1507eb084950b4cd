#pragma once

#include "purchases/DocumentoCompra.h"

// The defaults of the payables and cheque rows of the closing tab, and the check that a payable number is
// new for the supplier.
namespace pellurix::compras {

// The number of the n-th payable (from 1) of an invoice: "1234/01".
QString Numero_Duplicata(const QString& numeroDoc, int linha);

// Enter on the cost centre of a payables row (the row is the n-th, from 0): an empty value takes the document
// total, an empty number the invoice number and the row, an empty issue date the entry date, an empty due
// date today plus 30 days, an empty text the supplier's name.
void Padroes_Duplicata(DuplicataCompra& d, int linha, const CabecalhoCompra& cabecalho);

// The payables row the closing tab opens on: cost centre 2; an empty number becomes the invoice number and
// "/01" for a purchase, or "OC-", the supplier, the day and second ("ddss"), the invoice number and "/01"
// for an order; an empty text the supplier's name.
void Prepara_Duplicata_Fechamento(DuplicataCompra& d, const CabecalhoCompra& cabecalho);

// Enter on the account of a cheque row: value the document total, due date today plus 30 days, text the
// supplier's name, the provisional movement key, the first bank account registered; each only when empty.
void Padroes_Cheque(ChequeCompra& c, const CabecalhoCompra& cabecalho);

// The first payable whose number the supplier already has in DUP_PAG is told ("ERRO DUPLICIDADE DE NR DE
// DUPLICATA") and answers false; only for payment by payables.
bool Verifica_Duplicata_Existente(const DocumentoCompra& documento);

} // namespace pellurix::compras
