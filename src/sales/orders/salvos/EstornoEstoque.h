#pragma once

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

// ExtornaItensPed: inside the caller's transaction, returns the quantities of the saved items of the
// document to the stock branch recorded in its header (or to the product or sub-product each one names in
// PRODUTO_BAIXA), when the document took them; one audit line per product given back. Services and the
// waiter's charge took none and get none. Every movement is
// an increment evaluated by the database. A failure raises FalhaGravacao with the message the caller shows
// once it rolled back. `contexto` (may be null) receives the progress lines and the save-log lines.
void ExtornaItensPed(OperacaoEstorno operacao, int chave, TDescTransacao& transacao, const ContextoGravacao* contexto);

} // namespace pellurix
