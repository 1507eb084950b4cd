/*
 * Computes, per item, the interstate ICMS difference and its split between destination and origin
 * states, then sums the items. Percentual_Partilha must run before Calcula_Partilha, unless
 * pICMSInterPart is set directly, because the split reads that field.
 */
#include "nfe/emission/PartilhaICMS.h"

namespace pellurix::nfe {
namespace {

Decimal par2(const Decimal& v)
{
    // A tie goes to the even digit: 0.125 becomes 0.12 and 0.135 becomes 0.14.
    return v.arredondado(2, Arredondamento::MeioParaPar);
}

Decimal percentualDe(const Decimal& percentual, const Decimal& base)
{
    return par2(percentual * base * Decimal::fromUnidades(1, 2));
}

template <typename Campo> Decimal somar(const QList<PartilhaICMSItem>& itens, Campo campo)
{
    Decimal soma;
    for (const PartilhaICMSItem& i : itens)
        soma = par2(soma + i.*campo);
    return soma;
}

} // namespace

Decimal PartilhaICMSItem::Percentual_Partilha(int ano)
{
    pICMSInterPart = ano < 2016 ? Decimal(0)
        : ano == 2016           ? Decimal(40)
        : ano == 2017           ? Decimal(60)
        : ano == 2018           ? Decimal(80)
                                : Decimal(100);
    return pICMSInterPart;
}

void PartilhaICMSItem::Calcula_Partilha()
{
    // Clearing the results first leaves them zero, not stale, when the base is zero or negative.
    icmsInterestadual = icmsDestino = diferenca = vICMSUFDest = vICMSUFRemet = vFCPUFDest = Decimal();
    if (!(vBCUFDest > Decimal(0)))
        return;
    icmsInterestadual = percentualDe(pICMSInter, vBCUFDest);
    icmsDestino = percentualDe(pICMSUFDest, vBCUFDest);
    // Base 1000 with rates 12 and 18 gives 120 and 180, a difference of 60; at 80 percent the
    // destination gets 48 and the origin 12.
    diferenca = icmsDestino - icmsInterestadual;
    if (diferenca.negativo())
        diferenca = Decimal();
    vICMSUFDest = percentualDe(pICMSInterPart, diferenca);
    if (vICMSUFDest.negativo())
        vICMSUFDest = Decimal();
    // Taken by subtraction so both shares add up to diferenca exactly, with no cent lost to
    // rounding.
    vICMSUFRemet = diferenca - vICMSUFDest;
    vFCPUFDest = percentualDe(pFCPUFDest, vBCUFDest);
}

Decimal PartilhaICMS::vFCPUFDest() const
{
    return somar(m_itens, &PartilhaICMSItem::vFCPUFDest);
}

Decimal PartilhaICMS::vICMSUFDest() const
{
    return somar(m_itens, &PartilhaICMSItem::vICMSUFDest);
}

Decimal PartilhaICMS::vICMSUFRemet() const
{
    return somar(m_itens, &PartilhaICMSItem::vICMSUFRemet);
}

} // namespace pellurix::nfe
