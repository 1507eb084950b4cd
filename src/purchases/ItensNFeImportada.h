#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the NF-e XML import screen lends to the registration of its unmatched items: its list of the supplier
// invoice's items, and the hand-back of the codes registered. The import screen implements it; tests fill it
// from fixture rows.
namespace pellurix::compras {

// One item of the supplier's invoice, as the import screen read it from the XML.
struct ItemNFeImportada {
    QString codigoInterno; // CODIGOPRODUTO: the product matched, empty when none
    int item = 0; // ITEM
    QString codigoFornecedor; // CODIGO_PRODUTO: the supplier's code
    QString codigoBarra; // CODIGO_BARRA
    QString nomeProduto; // NOME_PRODUTO
    QString ncm; // NCM
    QString cfop; // CFOP_ITENS: four digits
    QString unidade; // UNIDADE
    QString valorUnitario; // VALOR_UNITARIO: decimal comma
};

struct ProdutoCadastradoNFe {
    int item = 0;
    QString codigo;
};

class ItensNFeImportada {
public:
    virtual ~ItensNFeImportada() = default;
    // The invoice's items ordered by ITEM.
    virtual QList<ItemNFeImportada> itensNFe() const = 0;
    // Codigos_Cadastrados then Concilia_Itens_Cadastrados: the products registered in a run, each with the ITEM
    // of its row, for the import to link those items to them. By item number rather than by position among the
    // unmatched items, which changes once the first run's items are linked.
    virtual void conciliaItensCadastrados(const QList<ProdutoCadastradoNFe>& cadastrados) = 0;
};

} // namespace pellurix::compras
