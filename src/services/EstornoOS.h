#pragma once

#include <QList>
#include <QSqlRecord>

// The parts of a service order and the stock: out when it is closed, back when it is reopened.
namespace pellurix {

struct TDescTransacao;

// Adds back the quantity of every stored part line (VEN_ITENS rows of the order with that key) to the
// stock of the order's branch, inside the caller's unit of work: to the product it draws its stock from
// when it names one (times that product's quantity), else to its own; and to every sub-product it is made
// of. Lines without a product are skipped. Database errors raise (as does a branch without a stock
// column); the caller rolls back.
bool ExtornaItensOS(const QList<QSqlRecord>& itens, int chave, TDescTransacao& transacao);

// The same lines taken out of that stock, when the order is closed.
void BaixaItensOS(const QList<QSqlRecord>& itens, int chave, TDescTransacao& transacao);

} // namespace pellurix
