#pragma once

#include "shared/core/Decimal.h"

#include <array>

// The ICMS assessment of the period (record E110, fields 02 to 15), as the user checks it before the file is
// closed.
namespace pellurix::sped {

struct ApuracaoIcms {
    // Fields by their E110 number; 0 and 1 are unused so that campo[2] is field 02.
    std::array<Decimal, 16> campo {};

    Decimal& operator[](int numero) { return campo.at(static_cast<size_t>(numero)); }
    const Decimal& operator[](int numero) const { return campo.at(static_cast<size_t>(numero)); }
};

// Fields 11 (balance due), 14 (credit to carry forward) and 13 (ICMS to pay), never negative; field 14 is the
// credits less the debits, so that it is what remains of 11's difference. Always true.
bool CalculaCampos_ApuracaoICMS(ApuracaoIcms& apuracao);

} // namespace pellurix::sped
