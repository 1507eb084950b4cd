#pragma once

#include "registry/products/ComandosProduto.h"

#include <QList>

// The product's composition without its window: the product or sub-product whose stock it moves, and the
// sub-products a deleted product leaves unused.
namespace pellurix {

// The linked-stock product named in PRODUTO_BAIXA. `vinculado` when that product exists (a delete is then
// refused with the message); a code that is no product gives the not-found message; a blank code, neither.
struct VinculoEstoque {
    bool vinculado = false;
    std::optional<FalhaComando> mensagem;
};
VinculoEstoque Verifica_Vinculo_Estoque(const QString& produtoBaixa);

// How many compositions use the sub-product.
int Conta_SubProduto_Composicao(const QString& codigoSubProduto);

struct SubProdutoSemUso {
    QString codigo;
    QString nome;
};
// The sub-products of a deleted product's composition that no composition and no purchase names any
// more, in the composition's order: the screen offers each for deletion.
QList<SubProdutoSemUso> SubProdutos_Sem_Uso(const std::vector<LinhaSubProduto>& composicaoAntiga);
QString Pergunta_Exclui_SubProduto(const SubProdutoSemUso& sub);
// Deletes the sub-product in a unit of work of its own; the failure's box text and title otherwise.
std::optional<FalhaComando> Exclui_SubProduto_Sem_Uso(const SubProdutoSemUso& sub);

// SUB_PRODUTO.NOME; empty when there is no such sub-product.
QString Nome_SubProduto(const QString& codigo);

// The message of a sub-product typed twice in the composition.
QString Mensagem_SubProduto_Repetido(const QString& codigo);

} // namespace pellurix
