/*
 * Computes the amounts of a service from its value, discounts, deductions and rates, and converts
 * amounts and LC items between text and value. The recalculation works in place and in a fixed
 * order: withholdings, then base and ISS, then the totals that add them up.
 */
#include "nfse/tela/TotaisNFSe.h"

#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

namespace pellurix::nfse {

namespace {

Decimal centavos(const Decimal& valor)
{
    return valor.arredondado(2, Arredondamento::MeioParaCima);
}

// Half a cent goes up: 5% of 150,10 is 7,505 and gives 7,51.
Decimal percentualDe(const Decimal& base, const Decimal& percentual)
{
    return centavos((base * percentual).dividido(Decimal(100), 6, Arredondamento::MeioParaCima));
}

} // namespace

bool Calcula_Totais_Valores(ValoresServicoNFSe& v, const RegraTotaisNFSe& regra)
{
    const Decimal zero;
    // Without a value, locked withholdings are cleared and typed ones kept; base, ISS and totals
    // stay as they were, and false means no warning.
    if (v.valorServicos <= zero) {
        for (int i = 0; i < kQuantidadeRetencoes; ++i) {
            if (!regra.retencaoDesbloqueada[i])
                v.retencoes[i] = zero;
        }
        return false;
    }
    if (regra.calcularRetencoesPadrao) {
        for (int i = 0; i < kQuantidadeRetencoes; ++i) {
            // A percentage of 0 leaves the present amount alone instead of clearing it.
            if (!regra.retencaoDesbloqueada[i] && regra.percentuais[i] > zero)
                v.retencoes[i] = percentualDe(v.valorServicos, regra.percentuais[i]);
        }
    }
    // The conditional discount doesn't reduce the base: 1.000,00 less 100,00 of deductions and
    // 50,00 unconditional gives 850,00.
    v.baseCalculo = v.valorServicos - v.deducoes - v.descontoIncondicionado;
    // A withheld ISS is computed even when the configuration zeroes the ISS, since the net value
    // must drop by it.
    if (!regra.zerarValorISS || v.issRetido) {
        v.valorISS = percentualDe(v.baseCalculo, v.aliquotaISS);
        v.issRetidoValor = v.issRetido ? v.valorISS : zero;
    } else {
        v.valorISS = zero;
        v.issRetidoValor = zero;
    }
    v.totalServicos = v.valorServicos;
    v.totalDescontos = v.descontoCondicionado + v.descontoIncondicionado;
    Decimal retencoes = v.issRetidoValor;
    for (const Decimal& r : v.retencoes)
        retencoes += r;
    v.totalRetencoes = retencoes;
    // Deductions lower the ISS base but not the net value.
    v.valorLiquido = v.totalServicos - v.totalDescontos - v.totalRetencoes;
    return v.valorLiquido <= zero;
}

// Equality counts as exceeding: 60,00 plus 40,00 against 100,00 is true. A value of 0 is never
// reported.
bool Descontos_Excedem_Valor(const ValoresServicoNFSe& v)
{
    return v.valorServicos > Decimal()
        && v.valorServicos <= v.descontoIncondicionado + v.deducoes + v.descontoCondicionado;
}

std::optional<QString> Normaliza_Codigo_LC(const QString& texto)
{
    // Only the length decides; the characters aren't checked. "602" becomes "0" + "6" + "." +
    // "02".
    switch (texto.size()) {
    case 5:
        return texto;
    case 4:
        return texto.left(2) + QLatin1Char('.') + texto.mid(2);
    case 3:
        return QStringLiteral("0") + texto.left(1) + QLatin1Char('.') + texto.mid(1);
    default:
        return std::nullopt;
    }
}

QString Texto_Valor_NFSe(const Decimal& valor)
{
    return formatarComMascara(valor.arredondado(2, Arredondamento::MeioParaCima), QStringLiteral(",0.00"));
}

Decimal Valor_Texto_NFSe(const QString& texto)
{
    return Valor_Texto_Para_Float(texto);
}

} // namespace pellurix::nfse
