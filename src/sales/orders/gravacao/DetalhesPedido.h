#pragma once

namespace pellurix {

struct ContextoGravacao;
struct TDescTransacao;

// The detail rows of a new order or quote inside the save's transaction. Each failure raises
// FalhaGravacao with the message the save shows after rolling back (or the database error as it is, when
// the save may start over: a lock or update conflict).

// VEN_ITENS, one row per item; for an order with Pedido-Bx_Estoque_Pedido "S" the stock of the stock
// branch is taken by an expression the database evaluates, and, when selling without stock is not
// allowed, the same statement refuses to take the stock below zero (no oversell between workstations).
void inserePed_Itens(const ContextoGravacao& contexto, TDescTransacao& transacao);
// The audit lines of the stock the items took ("INC PED <number>, PROD=..."), once the number is drawn.
void InserePed_Auditoria(const ContextoGravacao& contexto, TDescTransacao& transacao);
// VEN_PLANO, one row per payment line with a plan; no line at all is refused.
void InserePed_Planos(const ContextoGravacao& contexto, TDescTransacao& transacao);
// VEN_GRADE: the complement typed after a product's registered name (cut by the item writer).
void InserePed_Grade(const ContextoGravacao& contexto, TDescTransacao& transacao);

} // namespace pellurix
