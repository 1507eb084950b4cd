#pragma once

#include "shared/core/Decimal.h"
#include "shared/estoque/Custos.h"

#include <QList>
#include <QString>
#include <optional>

// The sale-price calculation without its window: the unit cost of each item a product is made of, the
// totals of the charges, the price by a margin and a factor, and the cost list read from the product's
// stored composition and bill of materials. The product form, the orders and the purchase entry use it;
// the calculator window only shows it. Every figure is an exact decimal.
namespace pellurix {

// One row of the calculator's cost list.
struct LinhaCustoFinal {
    ItemCusto item; // type "S" sub-product or "C" account, code, quantity, purchase price, the five percentages
    QString nome;
    Decimal custoTotal; // Qtde x Custo_Unitario
};

// Price of one unit of the item with its freight, ICMS difference, ICMS-ST, IPI and other expenses, with the
// eight places of the column.
Decimal Calcula_Custo_Unitario(const ItemCusto& item);
// Fills the row's unit and total cost (done before every row is kept).
void Atualiza_Custos_Linha(LinhaCustoFinal& linha);

// The totals of the list as the boxes show them: six amounts with two places, the unit cost with four.
struct TotaisCusto {
    Decimal pcoCompra, frete, icms, icmsSubst, ipi, outrasDesp;
    Decimal custoTotal;
};
TotaisCusto Totaliza_Custos(const QList<LinhaCustoFinal>& linhas);

// What the calculation hands back to whoever opened it (the opener reads it on OK and on Cancel).
struct Dados_Calculo_Preco {
    Decimal Custo_Total; // total unit cost, four places
    Decimal Pco_Compra; // purchase total, two places
    Decimal Fator_IPI, Fator_Frete, Fator_ICMS, Fator_ICMS_Subst; // each charge over the purchase (10 % is 0.1)
    Decimal Perc_A_Lucrar; // margin %
    Decimal Fator_Outras_Desp;
    Decimal Preco_Venda; // final price, not rounded
};

struct PrecoCalculado {
    Decimal margem, fator; // as the boxes show them again (four places)
    Decimal resultado; // cost with the margin, four places
    Decimal precoFinal; // four places, as shown
    Dados_Calculo_Preco dados;
};

// Result = (margin / 100 + 1) x total cost; final price = result x factor. A purchase total of zero gives
// every charge factor 0 instead of dividing by it.
PrecoCalculado Calcula_Preco_Final(const TotaisCusto& totais, const Decimal& margem, const Decimal& fator);

// The type of a row, upper-cased and trimmed: "S" or "C"; nothing for any other text.
std::optional<QString> Tipo_Custo_Valido(const QString& tipo);

// How many rows share the type (exact text) and the trimmed code of `linha`.
int Conta_Custo_Repetido(const QList<LinhaCustoFinal>& linhas, const QString& tipo, const QString& codigo);

// The texts of the two errors a row can be refused with.
QString Mensagem_Tipo_Custo_Invalido();
QString Titulo_Tipo_Custo_Invalido();
QString Mensagem_Custo_Repetido(const QString& tipo, const QString& codigo);
QString Titulo_Custo_Repetido();

// The purchase total of the last calculation confirmed in this run: the default row of a product with no
// composition is priced with it.
Decimal Ultimo_Pco_Compra_Calculo();
void Define_Ultimo_Pco_Compra_Calculo(const Decimal& valor);

// The list a calculation starts from: the stored composition of the product (account rows "PC", the rest
// sub-products), the bill of materials' quantities over it (an item not in it is appended with its
// purchase price), and, when nothing is left, one row of sub-product 1 priced with `ultimoPcoCompra`.
QList<LinhaCustoFinal> Carrega_Custos_Produto(const QString& codigoProduto, const Decimal& ultimoPcoCompra);

// The margin stored in the price row (0 when there is none) and the product of that row.
Decimal Margem_Preco_Produto(const QString& chavePcoProd);
QString Produto_Do_Preco(const QString& chavePcoProd);

// A sale price by its margin over the cost: margin / 100 x cost + cost; a margin of 0 or less gives
// nothing (the price is kept).
std::optional<Decimal> Preco_Pela_Margem(const Decimal& custo, const Decimal& margem);

// Each factor (1 + percentage / 100) in this order: freight, ICMS, ICMS-ST, IPI, other expenses, margin.
struct FatoresPreco {
    Decimal frete, icms, icmsSubst, ipi, outras, margem;
};
// base x the factors (and x the rate for a price in dollars), to 15 significant digits and the column's 8
// places: 10 x 1,05 x 1,10 x 1,50 = 17,325.
Decimal Preco_Pelos_Fatores(const Decimal& base, const FatoresPreco& fatores, const std::optional<Decimal>& cotacao);

// The purchase price a price is computed from: the price in reais when there is one; otherwise the price in
// dollars with the quotation (when one above 0 is given); nothing when neither can price the product.
struct BaseCompra {
    Decimal base;
    std::optional<Decimal> cotacao;
};
std::optional<BaseCompra> Base_Preco_Compra(
    const Decimal& compra, const Decimal& compraDolar, const std::optional<Decimal>& cotacao);

// The dollar quotation in force: the one of the latest date (nothing when none is stored).
std::optional<Decimal> Cotacao_Dolar_Atual();

// The factor of a calculation from the product's purchase price: 1 for a price in reais, the latest dollar
// quotation for a price in dollars (0 when none is stored); nothing when both prices or neither are given.
std::optional<Decimal> Fator_Calculo_Preco(const Decimal& precoCompra, const Decimal& precoCompraDolar);
QString Mensagem_Preco_Compra_Ambiguo();
// The key of the product's price row of group 1 (empty when it has none).
QString Chave_Preco_Grupo1(const QString& codigoProduto);

} // namespace pellurix
