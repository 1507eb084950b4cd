/*
 * Holds one process-wide callback, empty until definirAjusteRapidoProduto stores it;
 * Abre_Ajuste_Rapido_Produto answers false without calling it when it is unset or the code is
 * blank.
 */
#include "shared/produtos/AjusteRapidoProduto.h"

namespace pellurix {
namespace {

AberturaAjusteRapido& abertura()
{
    static AberturaAjusteRapido abrir;
    return abrir;
}

} // namespace

void definirAjusteRapidoProduto(AberturaAjusteRapido abrir)
{
    abertura() = std::move(abrir);
}

bool Ajuste_Rapido_Disponivel()
{
    return static_cast<bool>(abertura());
}

bool Abre_Ajuste_Rapido_Produto(const QString& codigoProduto)
{
    return abertura() && !codigoProduto.trimmed().isEmpty() && abertura()(codigoProduto);
}

} // namespace pellurix
