#pragma once

#include "registry/products/RegistroProduto.h"

// The save of a product: the row of PRODUTOS, the tax row of the logged branch (and, for a new product,
// of every other branch), the prices of the branch's price scope, the composition and the default cost
// line, all in one unit of work. It asks nothing: the product form validates first (Valida_Produto) and
// shows the outcome.
namespace pellurix {

struct ResultadoGravacaoProduto {
    bool gravado = false;
    QString mensagem; // the error box's text when not saved
    QString titulo;
};

// Saves the validated product in mode "INSERCAO" or "EDICAO". A new product draws a number from the
// product generator (also when a code was typed) and, with a blank code, takes it as its code. On any
// failure nothing is written and the code goes back to what it was.
// custoAnterior: the cost stored before the save, for the cost audit line.
ResultadoGravacaoProduto Grava_Produto(RegistroProduto& produto, const QString& modo, const Decimal& custoAnterior);

// "ESTOQUE_ATUAL_FILIAL" and the logged branch's number.
QString Campo_Estoque_Filial();
// Prices of the logged branch are kept per branch (GERAL-PRECO_POR_FILIAL = "S").
bool Preco_Por_Filial();

} // namespace pellurix
