/*
 * Gives each item its rounded share of the surcharge and keeps the running sum in m_soma, so one
 * object serves one pass over the items, in order.
 */
#include "sales/orders/fechamento/RateioAcrescimo.h"

namespace pellurix {

namespace {
Decimal r2(const Decimal& x)
{
    return x.arredondado(2, Arredondamento::MeioParaCima);
}
} // namespace

RateioAcrescimo::RateioAcrescimo(const Decimal& acrescimo, const Decimal& totalProdutos, int itens)
    : m_acrescimo(acrescimo)
    , m_itens(itens)
{
    if (!totalProdutos.isZero())
        m_fracao = acrescimo.dividido(totalProdutos, 12, Arredondamento::MeioParaCima);
    if (m_fracao.negativo())
        m_fracao = Decimal();
}

Decimal RateioAcrescimo::parte(const Decimal& totalItem, int posicao)
{
    Decimal parte = r2(totalItem * m_fracao);
    m_soma += parte;
    const Decimal a = r2(m_acrescimo);
    const Decimal s = r2(m_soma);
    if (posicao != m_itens) {
        if (a < s) {
            // A surcharge of 0.02 over four equal items rounds to 0.01 each; the third would bring
            // the sum to 0.03, so it gets 0 and the sum returns to 0.02.
            const Decimal excesso = s - a;
            parte = r2(parte) - excesso;
            m_soma = s - excesso;
        }
    } else if (a <= s) {
        parte = r2(parte) - r2(s - a);
    } else {
        parte = parte + (a - s);
    }
    return parte;
}

} // namespace pellurix
