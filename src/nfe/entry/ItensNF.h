#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <functional>

// The item editor's rules: quantity and unit value as typed, the four item checks, adding, changing and
// deleting rows, and the barcode reader's loop.
namespace pellurix::nfe {

// A typed number: "." are thousands points, "," the decimal comma; blank or no number reads 0.
Decimal StrToFloatLocal(const QString& texto);

// What leaving a field gives: the text the field shows, and whether it keeps the focus.
struct CampoNormalizado {
    QString texto;
    bool manterFoco = false;
};

// Quantity: more than 4 decimals are cut (with the tax authority's limit message); a barcode-looking
// text is refused and the quantity becomes "1".
CampoNormalizado Normaliza_Quantidade(const QString& digitado);
// Unit value: rounded to 10 decimals; more than 10 typed decimals also bring a message; a
// barcode-looking text is refused and the field emptied.
CampoNormalizado Normaliza_Valor_Unitario(const QString& digitado);

// Display decimals of the unit-value field for a price: as many as the price has, at least 2.
int Casas_Exibicao_Preco(const Decimal& preco);

bool Valida_Produto_a_Inserir_no_CDS(const QString& codigo);
bool Valida_CFOP_a_Inserir_no_CDS(const QString& cfop);
bool Valida_Qtde_a_Inserir_no_CDS(const QString& nomeProduto, const Decimal& quantidade);
bool Valida_ValorUnitario_a_Inserir_no_CDS(const QString& nomeProduto, const Decimal& valor);

// VALOR_TOTAL of a row: quantity × unit value, rounded to 2 decimals.
Decimal Valor_Total_Item(const Decimal& quantidade, const Decimal& valorUnitario);
// Appends a row (ORDEM = rows + 1) or rewrites the row under change, then clears the editor state.
void Grava_Item_No_CDS(NotaEntrada& nota, ItemNF item);
// Deletes the row at the position (0-based) and renumbers ORDEM 1..n; false when it asked and the user
// keeps a pending change, or there is no such row.
bool Exclui_Item(NotaEntrada& nota, int posicao);
// Loads a row for change: mode "ALTERANDO_ITEM"; false when a pending change is kept or there are no rows.
bool Altera_Item(NotaEntrada& nota, int posicao);
// True when the caller must stop because the user keeps the pending item change.
bool Considera_Edicao_Item(NotaEntrada& nota);
void PreparaParaNovoItem(NotaEntrada& nota);

// The product's name, unit, price of group 1 and register defaults, read once per code: false (nothing
// changed) when the code is no product or is the one already loaded into the editor.
struct ProdutoEntrada {
    QString codigo;
    QString nome;
    QString medida;
    Decimal preco;
    QString ncm;
    QString codigoBarra;
    QString beneficio;
};
bool Carrega_Dados_Produto(NotaEntrada& nota, const QString& codigo, ProdutoEntrada& produto);
// C_Codigo_ItemExit: an empty code or a registered one is kept; another opens the product look-up.
bool Produto_Cadastrado(const QString& codigo);

// The barcode reader's loop: the reader answers "quantity|barcode"; an empty barcode ends it. Rows of
// found products are added with the product's own code; a scale label (first digit "2") gives the
// quantity from the label's value and the price; a product priced 0 cannot be weighed and is refused.
using LeitorCodigoBarras = std::function<QString()>;
int Leitura_Codigo_Barras(NotaEntrada& nota, const LeitorCodigoBarras& ler);

} // namespace pellurix::nfe
