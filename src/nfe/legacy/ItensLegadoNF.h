#pragma once

#include "nfe/entry/ItensNF.h"

// The items page of the previous NF-e screen over the shared item core: the product's defaults as that
// screen proposes them, a stored row loaded back for alteration, the totals panel and the NF-level buttons.
namespace pellurix::nfe {

// What loading a product left besides the editor's values.
struct ProdutoLegado {
    bool carregado = false; // false: the code is no product, or the one already loaded (nothing changed)
    bool ipiHabilitado = true; // the IPI fields by the CFOP
};
// Carrega_Dados_Produto of the previous screen: price list 1, CST or CSOSN by the screen's CRT and the
// recipient's place, on exits the issuing branch's ICMS rate (and IPI with EMPRESA-IPIVENDA) and the logged
// branch's base reduction, the CFOP for the place ("EX": the export CFOP), NCM, barcode, the nature's
// priority rate, FCP, a blank rate for a CRT 1 sale, PIS/COFINS and the IPI fields of the CFOP.
ProdutoLegado Carrega_Produto_Legado(NotaEntrada& nota, const QString& codigo);

// Btn_AlterarItemClick: the row at `posicao` into the editor (its stored values kept: the product is not
// loaded again); false when a pending alteration is kept or there is no such row.
bool Carrega_Item_Para_Alterar(NotaEntrada& nota, int posicao);

// Atualiza_Painel_Totais_Itens: the items' total (shown rounded to the cent) and the number of rows.
struct PainelTotaisItens {
    Decimal total;
    int linhas = 0;
};
PainelTotaisItens Painel_Totais_Itens(const NotaEntrada& nota);

// Botoes_ComItens: with items the NF may go on, be cancelled or take barcodes, and no new NF or order
// starts; without items (also after the last row is deleted) the other way round.
struct BotoesItensNF {
    bool prosseguir = false;
    bool cancelarEdicao = false;
    bool codigoBarras = false;
    bool novaVenda = true;
    bool recuperarPedido = true;
};
BotoesItensNF Botoes_ComItens(const NotaEntrada& nota);

// The value as the grid shows it: the decimal comma, at least `casas` decimals, up to the value's own.
QString Texto_Valor_Legado(const Decimal& valor, int casas);

} // namespace pellurix::nfe
