#pragma once

#include "shared/core/Decimal.h"

#include <QString>
#include <functional>

namespace pellurix {

// One quote item holding the product, with the totals of its quote.
struct ItemOrcamento {
    Decimal qtde;
    Decimal totalOutrosItens; // VALOR_TOTAL of the quote's other items
    Decimal descontoPercent, descontoValor, frete, maoObra;
};

struct ValoresItemOrcamento {
    Decimal valorUnitario, total, totalComDesconto; // the item at the new price
    Decimal liquidoOrcamento; // VR_TOTAL_LIQUIDO of the quote
    Decimal lucro; // of the item at the new cost
};

// The arithmetic of one item at price `preco` and cost `custo`. A quote whose gross total is 0 gives the
// item no share of the discount, and the profit never divides by the quantity: no division by zero.
ValoresItemOrcamento calculaItemOrcamento(const ItemOrcamento& item, const Decimal& preco, const Decimal& custo);

// A payment value of a quote moved from the previous net total to the new one, in proportion; 0 when either
// total is 0 or the share is not positive.
Decimal valorReescalado(const Decimal& valor, const Decimal& totalAnterior, const Decimal& totalNovo);

inline const QString kTituloAtualizarOrcamento = QStringLiteral("ATUALIZAR ORÇAMENTO");
inline const QString kTituloErroOrcamento = QStringLiteral("ERRO ATUALIZAÇAO DE ORÇAMENTO");

// Asks a yes/no question (text, title); the product form answers it with the message box.
using PerguntaSimNao = std::function<bool(const QString& texto, const QString& titulo)>;

// After a product's save committed: brings its open quotes to the price and cost now saved. The questions
// are asked before anything is written; then one unit of work changes every item, its quote's net total
// and payment lines, with audit lines. True when quotes were changed. On failure everything is rolled
// back, `erro` gets the text for the box titled kTituloErroOrcamento, and the answer is false.
bool Atualiza_Orcamentos_Produto(const QString& codigoProduto, const Decimal& custoAntes, const Decimal& precoAntes,
    const PerguntaSimNao& perguntar, QString* erro = nullptr);

} // namespace pellurix
