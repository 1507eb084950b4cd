#pragma once

#include <QList>
#include <QSqlRecord>

// The parts of a service order and the stock: out when it is closed, back when it is reopened.
namespace pellurix {

struct TDescTransacao;

// Gives back, inside the caller's unit of work, what the order's ledger rows say its closing took, whatever the
// settings, holders and recipes are now (an order whose closing took nothing gets nothing). An order closed before
// the ledger began adds back the quantity of every stored part line (VEN_ITENS rows of the order with that key) to
// the stock of the order's branch: to the product it draws its stock from when it names one (times that product's
// quantity), else to its own; and to every sub-product it is made of. Lines without a product are skipped. Database
// errors raise (as does a branch without a stock column); the caller rolls back.
bool ExtornaItensOS(const QList<QSqlRecord>& itens, int chave, TDescTransacao& transacao);

// The same lines taken out of that stock, when the order is closed, each recorded as the order's line.
void BaixaItensOS(const QList<QSqlRecord>& itens, int chave, TDescTransacao& transacao);

// Whether the closing of an order took its parts from stock: as it recorded (VEN_BASIC.ESTOQUE_OS, "S" or "N"); an
// order closed before the closing recorded it follows the setting of today (OS-Atualizar_Estoque_Fechamento).
bool Fechamento_Baixou_Estoque(const QString& estoqueOS, bool atualizarEstoqueConfigurado);
// VEN_BASIC.ESTOQUE_OS of the order, read in the caller's unit (empty when not recorded).
QString Estoque_OS_Gravado(int chave, TDescTransacao& transacao);

} // namespace pellurix
