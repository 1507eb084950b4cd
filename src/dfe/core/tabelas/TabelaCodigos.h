#pragma once

#include "dfe/core/tabelas/Enumerado.h"

#include <QString>

#include <array>
#include <cstddef>
#include <span>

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

template <typename E, typename T> QString paraTexto(E v, const T& tabela)
{
    return EnumeradoToStr<E>(v, std::span<const ParCodigo<E>>(tabela));
}
template <typename E, typename T> E deTexto(bool& ok, const QString& s, const T& tabela)
{
    return StrToEnumerado<E>(ok, s, std::span<const ParCodigo<E>>(tabela));
}

} // namespace pellurix::dfe::tabela

// One line per direction: the names are the layout's, the work is the generic look-up's.
#define DFX_CONVERSAO(Enum, ParaTexto, DeTexto, pares)                                                                 \
    QString ParaTexto(Enum v)                                                                                          \
    {                                                                                                                  \
        return ::pellurix::dfe::tabela::paraTexto(v, pares);                                                           \
    }                                                                                                                  \
    Enum DeTexto(bool& ok, const QString& s)                                                                           \
    {                                                                                                                  \
        return ::pellurix::dfe::tabela::deTexto<Enum>(ok, s, pares);                                                   \
    }
