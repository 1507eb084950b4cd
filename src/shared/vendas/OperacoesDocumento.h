#pragma once

#include <QDate>
#include <QString>

// Changes to a sales document that several screens make: a coupon sale settled at the cashier, a document
// cancelled, and the clean-up of the empty copies a doubled order save leaves.
namespace pellurix {

struct TDescTransacao;

// The coupon document is received on that date with that coupon number, in the caller's unit of work;
// the order it came from is linked to the coupon. With Imp_Fiscal-Bx_Est_Apos_Rec_Cx or
// Imp_Fiscal-Baixar_Estoque "S", an order ("PED") leaves the stock of its items' branch (and of their
// sub-products). A document already received is left as it is. True.
bool Registra_Recebimento_Cupom(int chave, const QDate& dataQuitacao, TDescTransacao& transacao, const QString& cupom);
// The coupon printed for the coupon document, in the caller's unit of work: its number on the document and on the
// link of the order it came from (the document was made before the printer numbered its coupon).
void Numera_Cupom_Fiscal(int chave, const QString& cupom, TDescTransacao& transacao);

// The stock of the document's items (VEN_ITENS, in ORDEM order) leaves the branch's column and their
// sub-products', in the caller's unit of work, recorded in the ledger as the coupon's; by expression, so what another
// workstation moved meanwhile is kept.
void Baixa_Estoque_Documento(int chave, int filial, TDescTransacao& transacao);

// The document's row is marked cancelled and not received, in the caller's unit of work; receivables,
// cheques and stock are the caller's. A sale of a closed shift keeps counting there, its money given back through the
// day open now (Devolve_Venda_Cancelada: CaixaFechado when none is). A document already cancelled is left as it is.
// True.
bool Cancela_Documento_Venda(int chave, TDescTransacao& transacao);

// Today's document numbers of the logged branch stored more than once: each of their rows with no item,
// no service and no fiscal data is deleted (with its client, extras and payment rows), each in a unit
// of work of its own, every step written to the miscellaneous log. True.
bool Exclui_Pedidos_Duplicados_Sem_Itens();

} // namespace pellurix
