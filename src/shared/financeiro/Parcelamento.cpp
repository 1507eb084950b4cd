#include "shared/financeiro/Parcelamento.h"

#include "shared/numeros/FormatoNumero.h"

namespace pellurix {

QList<Decimal> DivideEmParcelas(const Decimal& total, int partes, int casasMoeda)
{
    QList<Decimal> valores;
    if (!PodeDividirEmParcelas(total, partes, casasMoeda))
        return valores;
    const Decimal unidade = Decimal::fromUnidades(1, casasMoeda);
    const Decimal parte = total.dividido(Decimal(partes), casasMoeda, Arredondamento::MeioParaCima);
    // What rounding left over (at most half a unit per part) goes one unit at a time from the first
    // part on, so no part can fall to zero or below however many parts there are.
    Decimal resto = total - parte * Decimal(partes);
    for (int i = 0; i < partes; ++i) {
        Decimal valor = parte;
        if (resto > Decimal()) {
            valor += unidade;
            resto -= unidade;
        } else if (resto.negativo()) {
            valor -= unidade;
            resto += unidade;
        }
        valores.append(valor);
    }
    return valores;
}

bool PodeDividirEmParcelas(const Decimal& total, int partes, int casasMoeda)
{
    return partes > 0 && total.arredondado(casasMoeda, Arredondamento::MeioParaCima) == total
        && total >= Decimal(partes) * Decimal::fromUnidades(1, casasMoeda);
}

QString Mensagem_Divisao_Parcelas(const Decimal& total, int partes)
{
    return QStringLiteral("Não é possível dividir R$ ") + formatarComMascara(total, QStringLiteral(",##0.00"))
        + QStringLiteral(" em ") + QString::number(partes)
        + QStringLiteral(" parcelas: cada parcela tem que ser de pelo menos R$ 0,01.");
}

} // namespace pellurix
