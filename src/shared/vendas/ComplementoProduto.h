#pragma once

#include <QList>
#include <QString>

// The description of a printed item completed with the text of its size-grid line, for the order print
// forms (Pedido-ComplementoProduto "S").
namespace pellurix {

struct ItemComplemento {
    int ordem = 0; // the item's position in the document (VEN_GRADE.ORDEM_PRODUTO)
    QString codigo;
    QString descricao;
};

// Each item's description becomes the product's name, a blank and the DESCRICAO of its size-grid line of the
// document with that key. True at once when the setting is not "S"; false after the "COMPLEMENTO PRODUTO" box
// when a read failed (the items completed before it keep their new text).
bool Complementa_Descricao_Produtos(QList<ItemComplemento>& itens, int chave);

} // namespace pellurix
