#pragma once

#include "purchases/DocumentoCompra.h"

#include <QDate>
#include <optional>

// What the purchase screen reads of the product and sub-product registers for a line: the product's data
// and its prices in force, the sub-product's last purchase, the six last purchase prices, the price groups,
// and the NCM register with its quick insert. Typed codes travel bound.
namespace pellurix::compras {

inline constexpr int kGruposPreco = 5;

// A product brought into the panel (ChamaProduto): the line filled from the register and the sale prices in
// force before the purchase ("Anterior: ").
struct ProdutoPainel {
    ItemCompra item;
    Decimal anteriores[kGruposPreco];
};

// The product a typed code stands for, filled into the line: code, name, unit, NCM, barcode, unit and average
// cost (two places), sale prices 1 to 5, the unit price from the cost when it is 0, the total and the markup
// of price 1 over the cost. A code the register does not resolve opens the product look-up; nothing when it
// is cancelled.
std::optional<ProdutoPainel> Chama_Produto(const QString& digitado, const ItemCompra& atual);
// The same for a code known to exist (no look-up).
std::optional<ProdutoPainel> Carrega_Produto_Painel(const QString& codigo, const ItemCompra& atual);

// The product lines brought up to date from the product register, as an order turned into a purchase is: name,
// unit, NCM, barcode, cost, average cost and price 1; a line without a unit price takes the cost. Sub-product lines
// and codes no longer registered stay as they are.
void Atualiza_Itens_Pelo_Cadastro(QList<ItemCompra>& itens);

// The sale price of each price group of the product (0 for a group without a price).
void Precos_Grupos(const QString& codigoProduto, Decimal (&precos)[kGruposPreco]);
// "Anterior: " and the price with two places.
QString Rotulo_Preco_Anterior(const Decimal& preco);
// The highest price group the product has (0 when none).
int Quantidade_Grupos_Preco(const QString& codigoProduto);

// A sub-product line (ChamaSubProduto): a code not in the register opens the sub-product look-up (the
// line's sale price is then 0); nothing for an empty code or a cancelled look-up. The unit price, markup,
// average cost (and, with Sintegra, the rates) come from the sub-product's last purchase line when there is
// one, from the register otherwise.
std::optional<ItemCompra> Chama_SubProduto(const QString& digitado, const ItemCompra& atual, bool usaSintegra);

// The last purchases of the product in the branch, most recent first (at most six).
struct UltimaCompra {
    QDate data;
    Decimal valorUnitario;
};
QList<UltimaCompra> Ultimas_Compras(const QString& codigoProduto, int filial);

// NCM register.
bool NCM_Cadastrado(const QString& ncm);
// Inserts the NCM typed on the purchase in a unit of work of its own; false (told) when it failed.
bool Cadastra_NCM(const QString& ncm);

// The dollar factor of the price calculator: the latest quotation, 1 when none is stored.
Decimal Fator_Dolar_Compras();

} // namespace pellurix::compras
