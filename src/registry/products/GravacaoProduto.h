#pragma once

#include "registry/products/RegistroProduto.h"

#include <functional>

// The save of a product: the row of PRODUTOS, the tax row of the logged branch (and, for a new product,
// of every other branch), the prices of the branch's price scope, the composition and the default cost
// line, all in one unit of work. It asks nothing: the product form validates first (Valida_Produto) and
// shows the outcome.
namespace pellurix {

struct TDescTransacao;

struct ResultadoGravacaoProduto {
    bool gravado = false;
    QString mensagem; // the error box's text when not saved
    QString titulo;
    QString produtoExistente; // a new product not written: this registered one already stands for it
};

// Asked inside the unit of work of a new product's save, before anything is written: the code of a registered
// product that already stands for this one (the save then writes nothing), or empty to go on. Rows it locks to
// serialise such saves stay locked until the unit ends. It never asks the user.
using ProdutoJaCadastrado = std::function<QString(const RegistroProduto&, TDescTransacao&)>;

// Saves the validated product in mode "INSERCAO" or "EDICAO". A new product draws a number from the
// product generator (also when a code was typed) and, with a blank code, takes it as its code. On any
// failure nothing is written and the code goes back to what it was.
// A blank (or unreadable) internal ICMS rate leaves the state's rate as stored and gives the product's
// tax row that rate: it never turns into a rate of 0 for the whole state.
// custoAnterior: the cost stored before the save, for the cost audit line.
ResultadoGravacaoProduto Grava_Produto(RegistroProduto& produto, const QString& modo, const Decimal& custoAnterior,
    const ProdutoJaCadastrado& jaCadastrado = {});

// "ESTOQUE_ATUAL_FILIAL" and the logged branch's number.
QString Campo_Estoque_Filial();
// Prices of the logged branch are kept per branch (GERAL-PRECO_POR_FILIAL = "S").
bool Preco_Por_Filial();

// The ICMS rate from one state to another (ALIQ_ICMS_INTERESTADUAIS); 0 when the pair has no row. From a
// state to itself it is the state's internal rate.
Decimal Aliquota_ICMS_Interna_UF(const QString& ufOrigem, const QString& ufDestino);
// The internal rate of the company's state (CONFIG Empresa-UF): one rate per state, which the product
// form shows as every product's internal rate and every save writes back.
Decimal Aliquota_ICMS_Interna_Empresa();
// The rate as the form's field shows it ("18,00").
QString Texto_Aliquota_ICMS(const Decimal& aliquota);

} // namespace pellurix
