#pragma once

#include "purchases/DocumentoCompra.h"

// The lines, payables and cheques of the document as lists: the one-line-per-product rule, the sums and the
// removal of the rows left empty.
namespace pellurix::compras {

// After a line was posted: the row of the second line (in line order) that repeats a product code, or a
// sub-product code, of another line; -1 when every code is single. A product and a sub-product with the same
// code do not collide.
int Linha_Repetida(const QList<ItemCompra>& itens);
QString Mensagem_Linha_Repetida(const ItemCompra& repetida);
// True when another line than `excluida` already carries the product code.
bool Produto_Ja_Lancado(const QList<ItemCompra>& itens, const QString& codigo, int excluida = -1);

// Lines without a code are removed; the others lose every blank of their tax situation.
void ExcluiItensEmBranco(QList<ItemCompra>& itens);
void ExcluiDuplicatasEmBranco(QList<DuplicataCompra>& duplicatas);
void ExcluiChequesEmBranco(QList<ChequeCompra>& cheques);

Decimal Soma_Duplicatas(const QList<DuplicataCompra>& duplicatas);
Decimal Soma_Cheques(const QList<ChequeCompra>& cheques);

} // namespace pellurix::compras
