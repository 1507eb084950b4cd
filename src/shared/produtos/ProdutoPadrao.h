#pragma once

#include <QString>

namespace pellurix {

struct TDescTransacao;

// Default rows of a product registered in the express product registration, written in the caller's
// transaction. Each shows "Erro no cadastro de Produtos" and answers false on failure.

// Tax row of the product for the logged branch (tax code "01", rates 0, FCP applies).
bool Insere_Produto_Trib_Padrao(TDescTransacao& transacao, const QString& codigoProduto);

// Price of price group 1, its key from the shared key generator, first moved (forward only) past the
// highest key of PCO_PROD, since other writers put keys into that table too. The price is typed the
// Brazilian way ("1.234,56").
bool Insere_Preco_Produto(TDescTransacao& transacao, const QString& codigoProduto, const QString& precoVenda);

} // namespace pellurix
