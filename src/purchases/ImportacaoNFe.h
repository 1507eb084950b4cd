#pragma once

#include "purchases/ItensNFeImportada.h"
#include "purchases/NFeFornecedor.h"
#include "shared/core/Decimal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The working lists of a supplier's NF-e brought into a purchase: the invoice's items, the items matched to
// registered products, the instalments, and the supplier. Nothing here reaches the purchase tables; the only
// writes are the supplier registered from the emitter and the product's learned supplier code cleared when a
// match is removed, each in a unit of work of its own.
namespace pellurix::compras {

// One item of the invoice (cdsItensNFe), or the same values as a matched row carries them.
struct ItemImportacao {
    QString codigoProduto; // CODIGOPRODUTO: the registered product matched, empty while unmatched
    int item = 0; // ITEM: nItem
    QString codigoFornecedor; // CODIGO_PRODUTO: the supplier's code
    QString codigoBarra; // empty for "SEM GTIN"
    QString nomeProduto;
    QString ncm, cfop, unidade;
    Decimal qtde, valorUnitario, valorTotal;
    Decimal frete, desconto, outras;
    Decimal aliquotaIcms, vrIcms, stPst, stVst, aliquotaIpi, vrIpi;

    bool conciliado() const { return !codigoProduto.isEmpty(); }
};

// One matched item (cdsItens): the invoice's values with the registered product's code, name and unit.
struct ItemConciliado {
    ItemImportacao dados; // codigoProduto = the product; codigoFornecedor = the supplier's code
    QString pesquisa1; // the supplier's code the product learns (PESQUISA1), empty when none
    QString codOutrosDistribuidores; // "|A1|B2|": the product's list with this supplier's code added
};

// A product as the matching finds it.
struct ProdutoEncontrado {
    QString codigo, nome, codigoBarra, pesquisa1;
    QString codigoFabricante, codOutrosDistribuidores; // shown by the chooser of related products
};

// Product look-ups of the matching (bound values; empty code when none qualifies).
ProdutoEncontrado Localiza_Produto_Por_Codigo_Barras(const QString& codigoBarra);
ProdutoEncontrado Localiza_Produto_Por_Pesquisa1(const QString& codigoFornecedor);
ProdutoEncontrado Localiza_Produto_Por_Codigo(const QString& codigo);
ProdutoEncontrado Localiza_Produto_Por_Nome(const QString& nome);
// Products whose code or manufacturer's code equals the supplier's code, or whose list of other suppliers'
// codes holds it between bars (the chooser's related products).
QList<ProdutoEncontrado> Produtos_Relacionados(const QString& codigoFornecedor);

// Whether the chosen product may take the invoice item: true without asking when their barcodes agree or either has
// none (blank and "SEM GTIN" are both no barcode); otherwise the question, true on "Sim".
bool Confirma_Codigo_Barras_Diferente(const ProdutoEncontrado& produto, const ItemImportacao& item);

// The list "|A1|" with the code added between bars when missing ("" becomes "|B2|"). A list that would
// outgrow its column is kept as it was.
QString Acrescenta_Codigo_Distribuidor(const QString& lista, const QString& codigo);

// The register's product rewritten from an imported item ("IGUALAR", "ALTERAR_CADASTRO"): barcode, name, NCM
// and, when given, the unit, with the audit line, in one unit of work. Raises on failure (nothing written).
struct ProdutoEditadoImportacao {
    QString codigo, codigoBarra, nome, ncm;
    std::optional<QString> medida;
};
void Altera_Produto_Pela_Importacao(const ProdutoEditadoImportacao& produto);
bool Medida_Cadastrada(const QString& medida);

class ImportacaoNFe : public ItensNFeImportada {
public:
    explicit ImportacaoNFe(NFeFornecedor nota);

    const NFeFornecedor& nota() const { return m_nota; }
    const QList<ItemImportacao>& itens() const { return m_itens; }
    const QList<ItemConciliado>& conciliados() const { return m_conciliados; }

    // The supplier found by the emitter's CNPJ (or CPF), else registered with its audit line. False, after
    // the error box, when neither: the supplier fields stay empty.
    bool Preenche_Fornecedor();
    const QString& codigoFornecedor() const { return m_codigoFornecedor; }
    const QString& nomeFornecedor() const { return m_nomeFornecedor; }

    // The automatic pass over the unmatched items: barcode, learned supplier code, own code (when
    // IMPORTACAO_XML_PESQUISA_POR_CODIGO is "S"), name. Answers how many items are left unmatched.
    int Concilia_Itens_Automaticamente();
    // Matches the item at `indice` to the product: the item takes the code, a matched row is appended.
    // False when the product is already matched to another item of this invoice.
    bool Concilia(int indice, const ProdutoEncontrado& produto, const QString& pesquisa1 = {});
    // The matched row of an item (the product's unit, NCM and supplier-code list read from the register).
    ItemConciliado Copia_Item_Conciliado(const ItemImportacao& item, const QString& codigo, const QString& nome) const;
    // Removes the match of the item at `indice`: the product's PESQUISA1 is cleared at once in a unit of its
    // own (a failure there is rolled back silently); the item becomes unmatched.
    bool Remove_Conciliacao(int indice);
    // Changes made to a matched row by the item editor.
    ItemConciliado* conciliadoDoItem(int item);
    // Position of the item numbered `item` in itens(); -1 when none.
    int indiceDoItem(int item) const;

    // The product register's hand-backs. "&Cad Produto": the unmatched item takes the product registered for it
    // (or the one found already registered), then the automatic pass runs again, since other items of the invoice
    // may match it now; false when the item is matched already. "&Alterar Cadastro": the item's matched row takes
    // the saved product's name, NCM and barcode; false when the item is not matched to that product.
    bool Concilia_Produto_Cadastrado(int item, const QString& codigo, const QString& nome);
    bool Aplica_Produto_Alterado(
        int item, const QString& codigo, const QString& nome, const QString& ncm, const QString& codigoBarra);

    bool Todos_Itens_Conciliados() const;
    // Item numbers of the unmatched items: the first 31 separated by ", ", then ", ..." when there are more.
    QString Itens_Nao_Conciliados() const;
    int quantidadeNaoConciliados() const;
    Decimal totalItensNFe() const;
    Decimal totalConciliados() const;

    // ItensNFeImportada: the registration of the unmatched items hands back their codes by item number.
    QList<ItemNFeImportada> itensNFe() const override;
    void conciliaItensCadastrados(const QList<ProdutoCadastradoNFe>& cadastrados) override;

private:
    NFeFornecedor m_nota;
    QList<ItemImportacao> m_itens;
    QList<ItemConciliado> m_conciliados;
    QString m_codigoFornecedor, m_nomeFornecedor;
};

} // namespace pellurix::compras
