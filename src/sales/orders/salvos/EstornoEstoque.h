#pragma once

#include "shared/core/Decimal.h"

#include <QHash>
#include <QString>

// Giving back to stock what a saved order or coupon took, when it is altered or cancelled.
namespace pellurix {

struct ContextoGravacao;
struct TDescTransacao;

// The audit label of each giving back: "ESTORN PED", "CANC. PED", "CANC. CUP".
enum class OperacaoEstorno { NovoAlt, CancelarPed, CancelarCup };

// EstornarEstoquePedido: the saved document wrote its stock off (Pedido-Bx_Estoque_Pedido "S" and an
// order, or a coupon that is a sale).
bool EstornarEstoquePedido(int chave);
// Whether the saved document's stock was taken and would be given back: EstornarEstoquePedido, and its save
// took it (a restaurant table's order took none while the table was open).
bool Estoque_Baixado_Pedido(int chave);

// What the saved document took from each product's stock row (its code: the product or the one holding its stock),
// as its ledger rows say; a document saved before the ledger began: its items' quantities when Estoque_Baixado_Pedido.
// Read in the unit in use, or as committed.
QHash<QString, Decimal> Estoque_Tomado_Pelo_Pedido(int chave);

// ExtornaItensPed: inside the caller's transaction, gives back to the stock branch recorded in its header what the
// document's ledger rows say it took (its own products, the products or sub-products holding their stock, the
// components it consumed), whatever the settings, holders and recipes are now: a document that took nothing gets
// nothing. A document saved before the ledger began gives back its saved items by the stock rule as it stands, when
// Estoque_Baixado_Pedido; services and the waiter's charge took none and get none. One audit line per product's own
// row given back; each movement recorded in the ledger as a reversal and added by the database. A failure raises
// FalhaGravacao with the message the caller shows once it rolled back. `contexto` (may be null) receives the progress
// lines and the save-log lines.
void ExtornaItensPed(OperacaoEstorno operacao, int chave, TDescTransacao& transacao, const ContextoGravacao* contexto);

} // namespace pellurix
