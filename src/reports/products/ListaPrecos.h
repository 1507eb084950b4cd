#pragma once

#include "reports/frame/LinhasRelatorio.h"
#include "reports/products/FiltrosProdutos.h"
#include "shared/impressao/RelatorioTexto.h"

#include <QList>
#include <QString>
#include <optional>

// The counter's price list: the sale prices of the products grouped by product group, filtered by ranges, with
// the stock of the logged branch when asked; through a layout or as an 80-column text page.
namespace pellurix::relatorios {

struct FiltroListaPrecos {
    FaixaTexto endereco;
    FaixaTexto tributo; // shown on the screen, never a filter
    FaixaTexto fornecedor;
    FaixaTexto grupo;
    FaixaTexto subGrupo;
    FaixaTexto pesquisa1;
    FaixaTexto pesquisa2;
    FaixaTexto produto;
    FaixaTexto grupoPreco;
    int somente = 2; // 0 products, 1 services, 2 all
    bool desativados = false;
};

// The statement over the logged branch's stock column (codes of the numeric ranges checked as whole numbers:
// nothing after the box). Rows by group name, then product name; one per distinct price.
std::optional<ConsultaRelatorio> Consulta_Lista_Precos(const FiltroListaPrecos& filtro, int filial);

// The rows of one output: the statement run, its failure or an empty result told ("ERRO NO FILTRO", "LISTA DE
// PREÇOS"), the audit line "EMITIU LISTA DE PRODUTOS" written; nothing when nothing is to be output.
std::optional<LinhasRelatorio> AtualizalistadePreco(const FiltroListaPrecos& filtro, int filial);

// A range line of the title: "Fornecedor inicial ..: 1            " and "Fornecedor final ....: 9".
struct LinhaFiltroLista {
    QString inicio;
    QString fim;
};
// The ranges that filter (both edits filled), in the order location, supplier, group, sub-group, search 1,
// search 2, price group, product.
QList<LinhaFiltroLista> Filtros_Da_Lista(const FiltroListaPrecos& filtro);
// "Filial Filtrada .....: 1 - MATRIZ"
QString Filial_Filtrada(int filial);

// The text pages: 80 columns, 64 lines, 10 cpi, 6 lpi, accents removed; the heading again on every page.
RelatorioTexto Compoe_Lista_Precos_Texto(
    const LinhasRelatorio& produtos, const QList<LinhaFiltroLista>& filtros, bool comEstoque);

} // namespace pellurix::relatorios
