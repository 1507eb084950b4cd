#include "nfe/emission/RateioDescontosNF.h"

#include "nfe/entry/EnvioNF.h"
#include "nfe/entry/FechamentoNF.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Utf8.h"

namespace pellurix::nfe {

namespace {
const Decimal kCentavo = Decimal::fromString(u"0.01");

Decimal r2(const Decimal& valor)
{
    return Arredonda_Casas(2, valor);
}

// The item's tax at the aliquot over its own base, or over its value after the discount without one.
Decimal imposto(const Decimal& aliquota, const Decimal& base, const ItemNF& item)
{
    const Decimal sobre = base > Decimal() ? base : item.VALOR_TOTAL_COM_DESCONTO;
    return r2((aliquota * sobre).dividido(Decimal(100), 10, Arredondamento::MeioParaPar));
}

// Takes an excess back a cent at a time, from the first item round and round; an item without a cent to
// give is passed over. Ends when no item has a cent left, whatever remains.
void devolverExcesso(QList<ItemNF>& itens, Decimal excesso)
{
    bool deu = true;
    while (excesso >= kCentavo && deu) {
        deu = false;
        for (ItemNF& item : itens) {
            if (excesso < kCentavo)
                break;
            if (item.DESCONTO_I17 >= kCentavo) {
                item.DESCONTO_I17 -= kCentavo;
                excesso -= kCentavo;
                deu = true;
            }
        }
    }
}

bool ratearDesconto(NotaEntrada& nota, LogGravacaoNFe& log)
{
    log.gravar(t("MSG-240220220812008.001 INICIO TotDescontoNF"));
    const Decimal desconto = TotDescontoNF(nota);
    const Decimal fracao = TotDescPercent(nota);
    log.gravar(t("MSG-240220220812008.001 FIM TotDescontoNF"));
    log.gravar(t("MSG-240220220812008.002 INICIO LAÇO ITENS - CALC DESCONTOS"));
    Decimal soma;
    for (ItemNF& item : nota.itens) {
        const Decimal parte = item.VALOR_TOTAL * fracao;
        item.VALOR_TOTAL_COM_DESCONTO = item.VALOR_TOTAL - parte;
        item.DESCONTO_I17 = r2(parte);
        soma += item.DESCONTO_I17;
    }
    log.gravar(t("MSG-240220220812008.002 FIM LAÇO ITENS - CALC DESCONTOS"));
    log.gravar(t("MSG-240220220812008.003 INICIO CALCULOS DESC"));
    if (!nota.itens.isEmpty() && desconto > soma)
        nota.itens.first().DESCONTO_I17 += desconto - soma;
    else if (soma > desconto) {
        log.gravar(t("MSG-240220220812008.003.01 INICIO LAÇO INTERNO DESC"));
        devolverExcesso(nota.itens, soma - desconto);
        log.gravar(t("MSG-240220220812008.003.02 FIM LAÇO INTERNO DESC"));
    }
    log.gravar(t("MSG-240220220812008.004 INICIO LAÇO ITENS DESC"));
    Decimal rateado;
    for (const ItemNF& item : nota.itens)
        rateado += item.DESCONTO_I17;
    log.gravar(t("MSG-240220220812008.004 FIM LAÇO ITENS DESC"));
    if (rateado == desconto)
        return true;
    log.gravar(t("MSG-240220220812008.005 FIM ERRO RATEIO DESC"));
    if (ExibeMsg(t("Desculpe, mAs você terá que tentar regravar sua NF (F12)|MSG-17122015195135.||Por que houve um "
                   "problema imprevisto, você deu um desconto no total da sua NF, a SEFAZ exige que o sistema "
                   "distribua este desconto entre os itens, a SEFAZ por sua vez só aceita 2 casas decimais nos "
                   "descontos de cada item. Quando o sistema distribuiu este desconto, deu uma pequena diferença de "
                   "alguns centavos, e ao ratear (para mais ou para menos) estes poucos centavos entre os itens, a "
                   "soma dos descontos de todos os itens continuou não batendo com o desconto total que você "
                   "informou na sua NF.|> Desconto total que você informou na NF  = ")
                + formatarComMascara(desconto, QStringLiteral("###,##0.00"))
                + t("|> Soma dos descontos rateados entre itens = ")
                + formatarComMascara(rateado, QStringLiteral("###,##0.00"))
                + t("|Não é aconselhavel, porêm você pode prosseguir, deseja prosseguir "
                    "assim mesmo ? "),
            t("REGRAVE SUA NF"), MsgPergunta)
        == RespSim)
        return true;
    Muda_Pagina(nota, PaginaItens);
    return false;
}
} // namespace

bool RateiaDescontosNF(NotaEntrada& nota, LogGravacaoNFe& log)
{
    if (!ratearDesconto(nota, log))
        return false;
    log.gravar(t("MSG-240220220812008.006 INICIO CALC TOTAL COFINS E COFINS ITEM"));
    Decimal cofins;
    for (ItemNF& item : nota.itens) {
        item.VR_COFINS_S11 = imposto(item.ALIQ_COFINS, item.VR_BC_COFINS_S08, item);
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
    return true;
}

} // namespace pellurix::nfe
