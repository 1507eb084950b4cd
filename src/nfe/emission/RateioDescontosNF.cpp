/*
 * Spreads the note's discount over its items, then derives each item's COFINS and PIS and stores
 * their sums as the note's totals. The discount pass has to run first, because the tax helper
 * falls back on VALOR_TOTAL_COM_DESCONTO, which that pass writes. Everything is written into the
 * caller's note in place, with log marks around the steps.
 */
#include "nfe/emission/RateioDescontosNF.h"

#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/FechamentoNF.h"
#include "nfe/entry/RateioNF.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Utf8.h"

namespace pellurix::nfe {

namespace {
Decimal r2(const Decimal& valor)
{
    return Arredonda_Casas(2, valor);
}

// The item's tax at the aliquot over its own base, or over its value after the discount without one.
Decimal imposto(const Decimal& aliquota, const Decimal& base, const ItemNF& item)
{
    // A base of zero or below counts as missing and gives way to the discounted value.
    const Decimal sobre = base > Decimal() ? base : item.VALOR_TOTAL_COM_DESCONTO;
    // The aliquota is a percentage: 7.6 over 90.00 gives 684 / 100 = 6.84.
    return r2((aliquota * sobre).dividido(Decimal(100), 10, Arredondamento::MeioParaPar));
}

// The NF's discount shared over the items by their values, to the cent: the shares add up to it exactly.
void ratearDesconto(NotaEntrada& nota, LogGravacaoNFe& log)
{
    log.gravar(t("MSG-240220220812008.001 INICIO TotDescontoNF"));
    const Decimal desconto = TotDescontoNF(nota);
    log.gravar(t("MSG-240220220812008.001 FIM TotDescontoNF"));
    log.gravar(t("MSG-240220220812008.002 INICIO LAÇO ITENS - CALC DESCONTOS"));
    // The weights follow the order of nota.itens, since the shares are matched back to the items
    // by index.
    QList<Decimal> valores;
    for (const ItemNF& item : nota.itens)
        valores << r2(item.VALOR_TOTAL);
    const QList<Decimal> partes = Rateio_Proporcional_NF(desconto, valores);
    for (qsizetype i = 0; i < nota.itens.size(); ++i) {
        ItemNF& item = nota.itens[i];
        item.DESCONTO_I17 = partes.at(i);
        // An item of 100.00 with a share of 10.00 is left with 90.00.
        item.VALOR_TOTAL_COM_DESCONTO = item.VALOR_TOTAL - partes.at(i);
    }
    log.gravar(t("MSG-240220220812008.002 FIM LAÇO ITENS - CALC DESCONTOS"));
}
} // namespace

void RateiaDescontosNF(NotaEntrada& nota, LogGravacaoNFe& log)
{
    ratearDesconto(nota, log);
    log.gravar(t("MSG-240220220812008.006 INICIO CALC TOTAL COFINS E COFINS ITEM"));
    Decimal cofins;
    for (ItemNF& item : nota.itens) {
        item.VR_COFINS_S11 = imposto(item.ALIQ_COFINS, item.VR_BC_COFINS_S08, item);
        // Adds the amounts already rounded to the cent, so the total matches what the items show;
        // a note without items gets zero.
        cofins += item.VR_COFINS_S11;
    }
    log.gravar(t("MSG-240220220812008.007 PREVENDO SOMA COFINS"));
    nota.totais.vrTotCOFINS = cofins;
    log.gravar(t("MSG-240220220812008.008 CALCULANDO TOTAL PIS E PIS POR ITEM"));
    Decimal pis;
    for (ItemNF& item : nota.itens) {
        item.VR_PIS_Q09 = imposto(item.ALIQ_PIS, item.VR_BC_PIS_Q07, item);
        pis += item.VR_PIS_Q09;
    }
    log.gravar(t("MSG-240220220812008.009 PREVENDO SOMA PIS TOTAL"));
    nota.totais.vrTotPIS = pis;
}

} // namespace pellurix::nfe
