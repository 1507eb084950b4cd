#pragma once

#include "shared/core/Decimal.h"

#include <QList>
#include <QString>

namespace pellurix {

struct TDescTransacao;

// How the average cost follows an entry (Produtos-CalcularCustoMedio).
enum class MetodoCustoMedio {
    Nenhum, // the cost the caller gives is kept
    PeloCusto, // 1: current cost price weighted by the stock, plus the entry
    PeloCustoMedio, // 2: current average cost weighted by the stock, plus the entry
};

// The method of the branch's configuration (Produtos-CalcularCustoMedio), for a caller that computes many.
MetodoCustoMedio Metodo_Custo_Medio_Configurado();

struct SituacaoCusto {
    Decimal custoMedio; // CUSTO_MEDIO now
    Decimal pcoCusto; // PCO_CUSTO now
    Decimal estoque; // stock of the branch before the entry
};

// The arithmetic alone: the new average cost after an entry of `quantidade` at `custoUnitario`, with eight
// places (the column's). A divisor of zero never divides: the rule falls back to the entry cost or the
// current average cost.
Decimal custoMedioAposEntrada(MetodoCustoMedio metodo, const SituacaoCusto& situacao, const Decimal& quantidade,
    const Decimal& custoUnitario, const Decimal& custoAManter);

// What some lines of a document hold of one product: their quantity and their value (quantity times unit cost,
// summed).
struct LinhasDeCusto {
    Decimal quantidade;
    Decimal valor;
};

// The average cost after lines of a document leave it as if they had never come in (a purchase altered or
// deleted): the stock's value at the average cost less their value, over the stock left. Where no stock is left,
// or the value left would be below zero (goods sold meanwhile at other averages: that history is not kept), the
// average cost stays as it is.
Decimal custoMedioAposSaida(const SituacaoCusto& situacao, const LinhasDeCusto& saem);

// The one rule by which a changed document moves the average cost: its old lines leave (as above), then its new
// lines enter weighted by the stock left; the entry is the weighted average of the stock and the lines, whatever
// the configured method, so saving a document again unchanged leaves the average cost where it was. `situacao` is
// the product's before either move; `estoqueAntesDaEntrada` the stock the new lines meet (the stock less the old
// lines when they were in the same branch).
Decimal Custo_Medio_Refeito(const SituacaoCusto& situacao, const LinhasDeCusto& saem,
    const Decimal& estoqueAntesDaEntrada, const LinhasDeCusto& entram);

// Reads the method from the configuration and the product's costs and stock in the branch; an unknown
// product or any read error gives its current average cost (0 when it does not exist).
Decimal Calcula_Custo_Medio(const QString& codigoProduto, int filial, const Decimal& quantidade,
    const Decimal& custoUnitario, const Decimal& custoAManter);

// One line of the final-cost grid of the product and purchase screens.
struct ItemCusto {
    QString Codigo_Custo;
    QString TipoCusto; // "S": sub-product; anything else: an account of CONTAS
    Decimal Qtde, Pco_Compra, Perc_Frete, Perc_ICMS, Perc_ICMS_Subst, Perc_IPI, Perc_Outras_Desp, Custo_Unitario;
};

// True when the sub-product (type "S") or the account exists.
bool Valida_Item_Custo(const QString& tipoCusto, const QString& codigoCusto);

// Rewrites the product's final-cost composition in the caller's transaction: the stored lines are replaced
// by the valid lines of the grid (invalid ones are skipped silently), each insert audited. An unknown
// product or an empty grid leaves the stored composition as it is. True.
bool Grava_Custos_Prod_Final(const QList<ItemCusto>& grade, TDescTransacao& transacao, const QString& codigoProduto);

// Percentages of the product's first cost line when it is an account line; 0 otherwise.
Decimal Perc_Frete_Custo(const QString& codigoProduto);
Decimal Perc_ICMS_Subst_Custo(const QString& codigoProduto);
Decimal Perc_Outras_Desp_Custo(const QString& codigoProduto);

// Audit line of a changed cost (both shown with two places); equal costs or a blank code write nothing.
void Audita_Custo_Produto(
    TDescTransacao& transacao, const QString& codigoProduto, const Decimal& custoAnterior, const Decimal& custoNovo);

} // namespace pellurix
