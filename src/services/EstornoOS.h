#pragma once

#include <QList>
#include <QSqlRecord>

// The parts of a closed service order back into stock, when it is reopened.
namespace pellurix {

struct TDescTransacao;

// Adds back the quantity of every stored part line (VEN_ITENS rows of the order with that key) to the
// stock of the order's branch, inside the caller's unit of work: to the product it draws its stock from
// when it names one (times that product's quantity), else to its own; and to every sub-product it is made
// of. Lines without a product are skipped. Database errors raise; the caller rolls back.
bool ExtornaItensOS(const QList<QSqlRecord>& itens, int chave, TDescTransacao& transacao);

} // namespace pellurix
