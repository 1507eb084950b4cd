/*
 * Gives each question of the item entry an answer that needs no screen: no choice, no
 * authorisation, no action. The fraction question is the exception, as it is handed to
 * Escolhe_Fracao, which answers 0 when no dialog has been installed. A derived screen overrides
 * what it can really ask.
 */
#include "sales/orders/InteracaoItens.h"

#include "sales/orders/FracaoItem.h"

namespace pellurix {

std::optional<int> InteracaoItens::escolherTabelaPreco(const QList<PrecoGrupo>&, int)
{
    return std::nullopt;
}

std::optional<EscolhaProduto> InteracaoItens::consultarProduto()
{
    return std::nullopt;
}

int InteracaoItens::escolherFracao(const QString& nomeProduto)
{
    return Escolhe_Fracao(nomeProduto);
}

bool InteracaoItens::autorizarValoresAlterados(const QList<ItemValorAlterado>&)
{
    return false;
}

void InteracaoItens::validarEstoqueItem(const QString&, const Decimal&) { }

void InteracaoItens::produtoGravado(const QString&) { }

std::optional<Decimal> InteracaoItens::digitarValorTotal()
{
    return std::nullopt;
}

std::optional<QString> InteracaoItens::digitarComplemento(const QString&, int)
{
    return std::nullopt;
}

bool InteracaoItens::consultaMantida() const
{
    return false;
}

} // namespace pellurix
