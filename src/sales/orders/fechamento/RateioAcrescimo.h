#pragma once

#include "shared/core/Decimal.h"

// The order's surcharge spread over its items in proportion to their totals (VEN_ITENS.ACRESC_I17A, the
// items' other expenses in an NF-e), so that the shares add up to the surcharge: each share rounded half
// up to cents, a running sum that never passes the surcharge, the last item taking the difference.
namespace pellurix {

class RateioAcrescimo {
public:
    RateioAcrescimo(const Decimal& acrescimo, const Decimal& totalProdutos, int itens);
    // The share of the item at 1-based `posicao` among `itens`, asked in order.
    Decimal parte(const Decimal& totalItem, int posicao);

private:
    Decimal m_acrescimo;
    Decimal m_fracao;
    Decimal m_soma;
    int m_itens;
};

} // namespace pellurix
