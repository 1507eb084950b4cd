#pragma once

#include "shared/core/Decimal.h"
#include "shared/estoque/MovimentoEstoque.h"

#include <QString>

// The product values the stock screens read and the one way they move a branch's stock.
namespace pellurix {
struct TDescTransacao;
}

namespace pellurix::estoque {

bool Produto_Cadastrado(const QString& codigo);
QString Nome_Produto(const QString& codigo);
// PRECO_VENDA of the product's first price of group 1 (0 when none).
Decimal Preco_1_Produto(const QString& codigo);
// The same for a branch: its own price when the branch keeps its own prices, else the general one.
Decimal Preco_1_Produto_Filial(const QString& codigo, int filial);
// True when the branch keeps its own prices (its GERAL-PRECO_POR_FILIAL is "S").
bool Filial_Com_Preco_Proprio(int filial);
Decimal Custo_Produto(const QString& codigo);
// The branch's stock of the product, read in the transaction in use; an empty column reads 0.
Decimal Estoque_Filial(const QString& codigo, int filial);

// Moves the quantity of the product as goods, in (positive) or out (negative), by the stock rule
// (Move_Estoque_Documento: a product whose stock another holds moves the holder; its components stay). Each row
// moves in the statement itself, so what another workstation commits meanwhile stays. The branch is checked to
// have a column (1 to 20). Recorded in the ledger for `origem`.
void Move_Estoque_Filial(const QString& codigo, int filial, const Decimal& quantidade, TDescTransacao& transacao,
    const OrigemEstoque& origem);

} // namespace pellurix::estoque
