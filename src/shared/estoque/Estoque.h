#pragma once

#include "shared/core/Decimal.h"
#include "shared/estoque/MovimentoEstoque.h"

#include <QString>
#include <QStringList>

namespace pellurix {

struct TDescTransacao;

// A product's stock columns keep four places: a quantity moved into or out of them is rounded to these first, so
// a movement and its reversal are the same number and a weighed 2,125 stays 2,125.
inline constexpr int kCasasEstoqueProduto = 4;
Decimal Quantidade_Estoque_Produto(const Decimal& quantidade);

// The stock column of a branch ("ESTOQUE_ATUAL_FILIAL7"): a product row holds one per branch, 1 to 20.
// Another branch raises Erro.
QString colunaEstoqueDaFilial(int filial);

// Services move no stock: a product of type "S", and the waiter's charge (`produtoGorjeta`, the product of
// PEDIDO-COD_PROD_REF_SERVICO_GARCON: Produto_Gorjeta_Garcom), are neither taken from stock nor checked
// against it.
bool Produto_Move_Estoque(const QString& tipo, const QString& codigo, const QString& produtoGorjeta);
// The product of the waiter's charge of the logged branch; empty when none is set ("NENHUM").
QString Produto_Gorjeta_Garcom();

// Stock of a product in a branch (column ESTOQUE_ATUAL_FILIAL<branch>); 0 when the product does not exist.
Decimal Estoque_Produto_Filial(const QString& codigoProduto, int filial);
// Stock of a sub-product; the index is 0-based over the branch list (branch index + 1, branch 1 below 0).
Decimal Estoque_SubProduto_Filial(const QString& codigoSubProduto, int indiceFilial);
// The code when SUB_PRODUTO has it; empty otherwise or for a blank code.
QString Busca_Codigo_SubProduto(const QString& codigo);

// Moves the stock of a sub-product (porProduto false) or of every sub-product a product is made of
// (porProduto true: quantity times QTDE_UTILIZADA) in the caller's transaction, as "col = col + ?" so two
// workstations never overwrite each other, each movement recorded in the ledger for `origem`. Sign "+" adds, "-"
// subtracts, anything else changes nothing. False for a column that is not a stock column (the caller tells the
// user); SQL errors raise.
bool Atualiza_Estoque_SubProduto(TDescTransacao& transacao, const QString& codigo, const QString& campoEstoque,
    bool porProduto, const Decimal& quantidade, const QString& sinal, const OrigemEstoque& origem);

// Takes, in the caller's transaction, the stock rows a unit of work is about to move, always in one order: the
// products (with the products whose stock they draw on, PRODUTO_BAIXA) by code, then the sub-products (those the
// products are made of, and `subProdutos`) by code. Two units that move the same products in opposite line orders
// then wait for each other instead of deadlocking. Unknown codes are skipped.
void Trava_Estoques_Em_Ordem(
    TDescTransacao& transacao, const QStringList& produtos, const QStringList& subProdutos = {});

// Cancels a stock transfer between branches: gives back what its ledger rows say it moved (a transfer saved before
// the ledger began: every item back into the origin and out of the destination by the stock rule), with an audit
// line per item, and marks the transfer cancelled by the current user. A
// transfer already cancelled (or gone) is left alone and answers false; true when this call cancelled it. A transaction
// is started when the record holds none; with `confirmar` it is committed here, else the caller commits. Any error
// rolls back and raises again.
bool Cancela_Transferencia(qint64 chave, const QString& motivo, TDescTransacao& transacao, bool confirmar);

} // namespace pellurix
