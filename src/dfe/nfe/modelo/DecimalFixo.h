#pragma once

#include "shared/core/Decimal.h"

// An amount of the document model: an exact decimal kept with at most `Casas` places, rounded half up
// when it is stored, so what the model holds is what the XML will carry.
namespace pellurix::dfe::nfe {

template <int Casas> class TDecimalFixo {
public:
    TDecimalFixo() = default;
    TDecimalFixo(const Decimal& valor) // NOLINT: an amount is assigned as an amount
        : m_valor(valor.arredondado(Casas, Arredondamento::MeioParaCima))
    {
    }
    TDecimalFixo(int valor) // NOLINT
        : m_valor(valor)
    {
    }

    const Decimal& valor() const { return m_valor; }
    operator const Decimal&() const { return m_valor; } // NOLINT
    bool isZero() const { return m_valor.isZero(); }
    bool positivo() const { return m_valor > Decimal(0); }

private:
    Decimal m_valor;
};

// Amounts, rates and quantities.
using TDec4 = TDecimalFixo<4>;
// Unit prices and the few values the layout carries with up to ten places.
using TDec10 = TDecimalFixo<10>;

} // namespace pellurix::dfe::nfe
