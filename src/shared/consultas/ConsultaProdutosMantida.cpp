/*
 * Holds one process-wide factory, replaced by definirConsultaProdutosMantida and called anew by
 * Cria_Consulta_Produtos_Mantida for each look-up, passing the caller's list on by reference.
 */
#include "shared/consultas/ConsultaProdutosMantida.h"

namespace pellurix {

namespace {
FabricaConsultaProdutosMantida& fabrica()
{
    static FabricaConsultaProdutosMantida instalada;
    return instalada;
}
} // namespace

void definirConsultaProdutosMantida(FabricaConsultaProdutosMantida nova)
{
    fabrica() = std::move(nova);
}

std::unique_ptr<ConsultaProdutosMantida> Cria_Consulta_Produtos_Mantida(QStringList& lstProdutosRetirados)
{
    return fabrica() ? fabrica()(lstProdutosRetirados) : nullptr;
}

} // namespace pellurix
