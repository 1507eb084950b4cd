#pragma once

#include "sales/orders/DocumentoPedido.h"
#include "shared/core/Decimal.h"

#include <QList>
#include <QString>
#include <optional>

// What the item entry asks of the screen besides the shared message box and rights: the price-table
// panel, the product look-up, the fraction dialog and the dialog of altered prices. The screen derives
// from this class; the defaults answer as a cancelled dialog, which is what a headless caller gets.
namespace pellurix {

// A product chosen in the product look-up.
struct EscolhaProduto {
    QString codigo;
    int grupoProduto = 0;
    std::optional<int> grupoPreco; // with the look-up's price box visible: its chosen group and price
    Decimal precoVenda;
};

// A row listed in the altered-prices dialog ("Ítens do documento com valor unitário alterado").
struct ItemValorAlterado {
    QString ordem;
    QString codigo;
    QString descricao;
    Decimal valorOriginal;
    Decimal valorAlterado;
    bool abaixo = false; // below the table price (else above)
};

class InteracaoItens {
public:
    virtual ~InteracaoItens() = default;

    // The price-table panel over the product's groups, positioned on `grupoAtual`; the chosen group,
    // or nothing when cancelled.
    virtual std::optional<int> escolherTabelaPreco(const QList<PrecoGrupo>& tabelas, int grupoAtual);
    // The product look-up in order mode; nothing when it was not answered with OK.
    virtual std::optional<EscolhaProduto> consultarProduto();
    // The restaurant fraction dialog; the denominator, 0 when cancelled.
    virtual int escolherFracao(const QString& descricao);
    // The altered-prices dialog: true for F12, false for Esc.
    virtual bool autorizarValoresAlterados(const QList<ItemValorAlterado>& itens);
    // The stock warning of one line (never stops the line).
    virtual void validarEstoqueItem(const QString& codigo, const Decimal& quantidade);
    // A line was written while the look-up is kept open: its row is marked there.
    virtual void produtoGravado(const QString& codigo);
    // "Informar valor" / "Digite o valor total do ítem:"; nothing when cancelled.
    virtual std::optional<Decimal> digitarValorTotal();
    // "Complemento/Grade" / "Descrição" with at most `maximo` characters; nothing when cancelled.
    virtual std::optional<QString> digitarComplemento(const QString& inicial, int maximo);
    // The look-up is kept open ("Manter") and holds rows.
    virtual bool consultaMantida() const;
};

} // namespace pellurix
