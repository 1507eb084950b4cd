/*
 * Adds up the payment plan's amounts; an empty plan totals zero.
 */
#include "nfse/RegistroNFSe.h"

namespace pellurix::nfse {

Decimal RegistroNFSe::totalPlanos() const
{
    Decimal total;
    for (const auto& linha : planos)
        total = total + linha.valor;
    return total;
}

} // namespace pellurix::nfse
