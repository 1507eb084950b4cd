/*
 * Splits an amount of the note among its items in whole cents, and works out each item's IPI, ICMS
 * base and ICMS. Rates go through percentual, which keeps ten decimal places, and are brought to
 * cents only afterwards. The functions share no state and read no configuration: the caller passes
 * the rounding mode.
 */
#include "nfe/entry/RateioNF.h"

#include "shared/numeros/Numeros.h"

#include <algorithm>
#include <numeric>

namespace pellurix::nfe {

namespace {
const Decimal kCem = Decimal(100);

Decimal centavos(const Decimal& valor)
{
    return valor.arredondado(2, Arredondamento::MeioParaCima);
}

// Ten places leave the choice between rounding and cutting to the caller: 18% of 33,33 is 5,9994,
// which rounds to 6,00 and cuts to 5,99.
Decimal percentual(const Decimal& taxa, const Decimal& base)
{
    return (taxa * base).dividido(kCem, 10, Arredondamento::MeioParaCima);
}
} // namespace

QList<Decimal> Rateio_Proporcional_NF(const Decimal& total, const QList<Decimal>& pesos)
{
    QList<Decimal> partes(pesos.size(), Decimal());
    Decimal soma;
    for (const Decimal& peso : pesos)
        if (peso > Decimal())
            soma += peso;
    if (!(soma > Decimal()))
        return partes;
    // Shared as a positive amount, the sign put back at the end.
    const Decimal alvo = centavos(total).abs();
    const Decimal centavo = Decimal::fromUnidades(1, 2);
    QList<Decimal> sobras(pesos.size(), Decimal());
    Decimal usado;
    for (qsizetype i = 0; i < pesos.size(); ++i) {
        if (!(pesos.at(i) > Decimal()))
            continue;
        // For 10,00 over weights 1 and 2 the exact shares are 3,3333333333 and 6,6666666667. Cut,
        // they give 3,33 and 6,66, one cent short; the second left more behind and becomes 6,67.
        const Decimal exata = (alvo * pesos.at(i)).dividido(soma, 10, Arredondamento::MeioParaCima);
        partes[i] = TruncaDecimais(exata, 2);
        sobras[i] = exata - partes[i];
        usado += partes[i];
    }
    QList<qsizetype> ordem(pesos.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::stable_sort(ordem.begin(), ordem.end(), [&](qsizetype a, qsizetype b) {
        return sobras.at(a) != sobras.at(b) ? sobras.at(a) > sobras.at(b) : a > b;
    });
    // Each cut leaves less than a cent behind, so one pass is enough. Items without a positive
    // weight are passed over and stay at zero.
    for (qsizetype k = 0; usado < alvo && k < ordem.size(); ++k) {
        if (!(pesos.at(ordem.at(k)) > Decimal()))
            continue;
        partes[ordem.at(k)] += centavo;
        usado += centavo;
    }
    if (total.negativo())
        for (Decimal& parte : partes)
            parte = Decimal() - parte;
    return partes;
}

Decimal IPI_Item_NF(const Decimal& aliquota, const Decimal& base, bool truncar)
{
    const Decimal ipi = percentual(aliquota, base);
    return truncar ? TruncaDecimais(ipi, 2) : centavos(ipi);
}

Decimal Operacao_Item_NF(const Decimal& mercadoria, const Decimal& desconto, const Decimal& frete,
    const Decimal& seguro, const Decimal& outras, const Decimal& ipi)
{
    return mercadoria - desconto + frete + seguro + outras + ipi;
}

Decimal Base_ICMS_Item_NF(const Decimal& operacao, const Decimal& reducao)
{
    return centavos(operacao - percentual(reducao, operacao));
}

Decimal ICMS_Item_NF(const Decimal& aliquota, const Decimal& base, bool arredondar)
{
    const Decimal icms = percentual(aliquota, base);
    return arredondar ? centavos(icms) : TruncaDecimais(icms, 2);
}

} // namespace pellurix::nfe
