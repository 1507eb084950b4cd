#include "nfe/entry/RateioNF.h"

#include "shared/numeros/Numeros.h"

namespace pellurix::nfe {

namespace {
Decimal centavos(const Decimal& valor)
{
    return valor.arredondado(2, Arredondamento::MeioParaCima);
}
} // namespace

QList<Decimal> Rateio_Igual_NF(const Decimal& total, int itens)
{
    QList<Decimal> partes;
    if (itens <= 0)
        return partes;
    Decimal parte = centavos(total.dividido(Decimal(itens), 10, Arredondamento::MeioParaCima));
    // Rounding up must not leave the last item less than nothing (0,05 over 10).
    if ((parte * Decimal(itens - 1)).abs() > total.abs())
        parte = TruncaDecimais(total.dividido(Decimal(itens), 10, Arredondamento::MeioParaCima), 2);
    Decimal usado;
    for (int i = 0; i + 1 < itens; ++i) {
        partes << parte;
        usado += parte;
    }
    partes << centavos(total) - usado;
    return partes;
}

QList<Decimal> Rateio_Proporcional_NF(const Decimal& total, const QList<Decimal>& pesos)
{
    QList<Decimal> partes(pesos.size(), Decimal());
    Decimal soma;
    int ultimo = -1;
    for (int i = 0; i < pesos.size(); ++i)
        if (pesos.at(i) > Decimal()) {
            soma += pesos.at(i);
            ultimo = i;
        }
    if (ultimo < 0)
        return partes;
    Decimal usado;
    for (int i = 0; i < ultimo; ++i) {
        if (!(pesos.at(i) > Decimal()))
            continue;
        partes[i] = centavos((total * pesos.at(i)).dividido(soma, 10, Arredondamento::MeioParaCima));
        usado += partes[i];
    }
    partes[ultimo] = centavos(total) - usado;
    return partes;
}

Decimal IPI_Item_NF(const Decimal& aliquota, const Decimal& base, bool truncar)
{
    const Decimal ipi = (aliquota * base).dividido(Decimal(100), 10, Arredondamento::MeioParaCima);
    return truncar ? TruncaDecimais(ipi, 2) : centavos(ipi);
}

} // namespace pellurix::nfe
