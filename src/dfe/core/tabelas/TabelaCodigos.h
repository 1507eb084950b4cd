#pragma once

#include "dfe/core/tabelas/Enumerado.h"

#include <array>
#include <cstddef>

// Building blocks of the code tables (internal to the tables' sources).
namespace pellurix::dfe::tabela {

// Value n gets the n-th code.
template <typename E, std::size_t N> constexpr std::array<ParCodigo<E>, N> emOrdem(const char16_t* const (&codigos)[N])
{
    std::array<ParCodigo<E>, N> r {};
    for (std::size_t i = 0; i < N; ++i)
        r[i] = { codigos[i], static_cast<E>(i) };
    return r;
}

// As emOrdem, plus the "no value" of a table (written and read as the empty code).
template <typename E, std::size_t N>
constexpr std::array<ParCodigo<E>, N + 1> emOrdemComNenhum(const char16_t* const (&codigos)[N], E nenhum)
{
    std::array<ParCodigo<E>, N + 1> r {};
    for (std::size_t i = 0; i < N; ++i)
        r[i] = { codigos[i], static_cast<E>(i) };
    r[N] = { u"", nenhum };
    return r;
}

} // namespace pellurix::dfe::tabela
