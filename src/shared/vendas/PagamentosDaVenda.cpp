/*
 * Fits a sale's stored payment lines to its total: each line is rounded to the cent, the change is
 * capped, and any remaining excess is taken off from the last line backwards.
 */
#include "shared/vendas/PagamentosDaVenda.h"

#include <algorithm>

namespace pellurix {
namespace {

Decimal centavos(const Decimal& valor)
{
    return valor.arredondado(2, Arredondamento::MeioParaCima);
}

} // namespace

PagamentosDaVenda Pagamentos_Seguem_O_Total(const QList<Decimal>& linhas, const Decimal& troco, const Decimal& total)
{
    PagamentosDaVenda p;
    Decimal pagos;
    for (const Decimal& v : linhas) {
        p.valores << centavos(v);
        pagos += p.valores.last();
    }
    p.troco = std::min(centavos(troco), std::max(pagos - total, Decimal()));
    Decimal sobra = pagos - p.troco - total;
    for (qsizetype i = p.valores.size() - 1; i >= 0 && sobra > Decimal(); --i) {
        const Decimal parte = std::min(sobra, p.valores[i]);
        p.valores[i] -= parte;
        sobra -= parte;
    }
    return p;
}

} // namespace pellurix
