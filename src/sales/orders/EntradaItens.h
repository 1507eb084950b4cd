#pragma once

#include "sales/orders/ConfigEntradaItens.h"
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/ProdutoPedido.h"

#include <optional>

// Item entry of the order screen without its window: the code field resolved to a product (code,
// barcode, manufacturer's code, scale label, look-up), the price rule, the writing of a line into
// TabItens with its checks, the rows' operations (new line, alteration, deletion, renumbering, limits,
// price authorisation) and the item panels. The screen binds its controls to DocumentoPedido::linha and
// ::paineis, calls these routines from its handlers, and moves the focus where they answer.
namespace pellurix {

class InteracaoItens;
class RecuperacaoPedido;

enum class FocoItem { Codigo, Quantidade, ValorUnitario };

class EntradaItens {
public:
    EntradaItens(DocumentoPedido& documento, InteracaoItens& interacao);

    // The journal the written and deleted lines go to (none: no journal).
    void definirRecuperacao(RecuperacaoPedido* recuperacao) { m_recuperacao = recuperacao; }
    // Settings are read once per document.
    void recarregarConfig();
    const ConfigEntradaItens& config() const { return m_config; }
    ListasEntradaItens& listas() { return m_listas; }

    // Code field
    void digitaCodigo(const QString& texto); // C_CodigoItemChange from typing
    FocoItem Resolve_Codigo(); // Enter or Tab in the code field (KeyDown_PRODUTO)
    FocoItem saiDoCodigo(); // C_CodigoItemExit
    FocoItem InsereProduto_PeloForm_DeConsulta();
    bool getInserindoItem() const;
    void MudaStatusOperacaoItem(OperacaoItem estado);
    Decimal Retorna_Preco_Item(const QString& codigoProduto);
    bool Carrega_Tabelas_Preco(const QString& texto);
    FocoItem lbPrecoClick(); // another price table for the line

    // Quantity and unit price
    void entraNaQuantidade(); // C_quantidade_ItemEnter: with a code, an empty or "0" quantity becomes "1"
    FocoItem enterNaQuantidade(); // Enter or Tab in the quantity
    FocoItem saiDaQuantidade(); // C_quantidade_ItemExit
    FocoItem enterNoValorUnitario(); // Enter in C_Valor_Unitario_Item

    // Writing the line
    bool Insere_Item();
    void DisplayItem();
    void DisplayItemEdicao(const QString& codigo, const Decimal& quantidade, const Decimal& preco);
    bool InformarValorTotalItem();
    bool AlteraDescricaoProduto();

    // Rows
    bool NovoItem();
    bool funcaoAlterarItem();
    bool funcaoExcluirItem();
    bool funcaoCancelaItem();
    int GerarNumProxItem() const;
    bool CorrigeDuplicidadeORDEM();
    bool ItemLancado() const;
    Decimal TotalVolumes() const;
    bool Excedeu_qtde_itens_ped();
    bool AutorizarItensCancelados_ValorProduto(int codigoCliente);
    // Products total (sum of the lines, half to even at 0.01) and its panel.
    Decimal TotalProdutosPed();
    // Shows a row's taxes and address in the tax panel (TabItensAfterScroll).
    void mostraItemSelecionado();

private:
    struct Achados; // what the typed text names, from one query
    Achados procura(const QString& texto) const;
    Decimal precoPelaRegra(const ProdutoPedido& produto, const Decimal& p, bool peloCodigoBarras);
    Decimal comDescontoCliente(const Decimal& preco, const Decimal& desconto) const;
    std::optional<Decimal> quantidadeDigitada() const;
    bool validaQuantidade();
    bool dentroDosLimites(const Decimal& quantidade) const;
    void ChamarFracao(const ProdutoPedido& produto);
    void carregaTributos(const ProdutoPedido& produto);
    void escreveLinha(ItemPedido& item, const ProdutoPedido& produto, const Decimal& quantidade);
    void limpaMemoriaLinha();
    int grupoDoMarcador() const;
    Decimal descontoDoMarcador() const;
    // The product the line was resolved to, read once for the resolution and the writing.
    std::optional<ProdutoPedido> produtoDaLinha(const QString& codigo);
    QString descricaoPainel(
        const ProdutoPedido* produto, const QString& codigo, const QString& nome, const Decimal& quantidade) const;

    DocumentoPedido& m_doc;
    InteracaoItens& m_ui;
    RecuperacaoPedido* m_recuperacao = nullptr;
    ConfigEntradaItens m_config;
    ListasEntradaItens m_listas;
    std::optional<ProdutoPedido> m_produtoLido;
};

} // namespace pellurix
