#pragma once

#include <QString>

// A sale keeps its header when all its lines go (a whole return deletes the returned lines); such a sale has nothing
// to put on a fiscal note, and every road that makes a note from a document refuses it before taking a number.
namespace pellurix {

// The product and service lines (VEN_ITENS, VEN_SERV) of the document of key `chave`, read in the transaction in use.
int Linhas_Da_Venda(qint64 chave);

// "O pedido PED01-8 não tem itens (foram todos devolvidos ou excluídos): não há nota fiscal a emitir para ele. Nada
// foi emitido."
QString Texto_Venda_Sem_Itens(const QString& numeroVenda);

} // namespace pellurix
