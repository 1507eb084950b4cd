/*
 * Works out the totals of an NFC-e from rows already read into plain structs and writes them into
 * the note's model. PreencheTotaisNFCe drives the rest: LinhaServicoNFCe splits the item rows into
 * goods and services for the product, service and ISSQN sums, and Valor_Total_NFCe joins the
 * results with freight, addition and discount. PIS and COFINS are summed from the model's own
 * items, so those must be filled in before it runs.
 */
#include "nfce/TotaisNFCe.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"

namespace pellurix {

namespace {

// Two decimal places, a half cent going up: 2.345 becomes 2.35.
Decimal centavosTotaisNFCe(const Decimal& valor)
{
    return valor.arredondado(2, Arredondamento::MeioParaCima);
}

// Turns a percentage into a fraction: 18 becomes 0.18.
const Decimal kPorCentoTotaisNFCe = Decimal::fromString(u"0.01");

bool cstTributado(const QString& situacao)
{
    static const QStringList kCst { QStringLiteral("00"), QStringLiteral("10"), QStringLiteral("20"),
        QStringLiteral("30"), QStringLiteral("70"), QStringLiteral("90") };
    // The first character is skipped and the next two compared: "020" gives "20" and counts, while
    // a bare "20" gives "0" and does not.
    return kCst.contains(situacao.trimmed().mid(1, 2));
}

} // namespace

bool LinhaServicoNFCe(const LinhaTotalNFCe& linha)
{
    return linha.servico || linha.cfopItens == QStringLiteral("5,933") || linha.cfopItens == QStringLiteral("5.933");
}

Decimal BaseIcmsLinhaNFCe(const Decimal& valorTotal, const Decimal& desconto, const Decimal& reducao)
{
    // With 100.00, a discount of 10.00 and a reduction of 20 percent, 90.00 less 18.00 gives
    // 72.00.
    const Decimal liquido = centavosTotaisNFCe(valorTotal) - desconto;
    return centavosTotaisNFCe(liquido - liquido * reducao * kPorCentoTotaisNFCe);
}

Decimal Base_ICMS_Total(const QList<LinhaTotalNFCe>& itens, const QString& crt)
{
    Decimal soma;
    const bool simples = crt == QStringLiteral("1");
    for (const LinhaTotalNFCe& l : itens) {
        // A row stays out of the ICMS base when its item CFOP is 5933, its rate is not above zero,
        // or it is marked as a service.
        if (l.cfopItem == QStringLiteral("5933") || !(l.aliquotaIcms > Decimal(0)) || l.servico)
            continue;
        // With a CRT of "1" the CST is ignored and only CSOSN 900 brings a base; with another CRT
        // either code can.
        if ((!simples && cstTributado(l.situacaoTrib)) || l.csosn.trimmed() == QStringLiteral("900"))
            soma += BaseIcmsLinhaNFCe(l.valorTotal, l.desconto, l.reducaoBase);
    }
    return soma;
}

Decimal Valor_Produtos_Total(const QList<LinhaTotalNFCe>& itens)
{
    Decimal soma;
    // Each row is rounded before it is added, so two rows of 0.125 give 0.26, not 0.25.
    for (const LinhaTotalNFCe& l : itens)
        if (!LinhaServicoNFCe(l))
            soma = soma + centavosTotaisNFCe(l.valorTotal);
    return soma;
}

Decimal Valor_Servicos_Total(const QList<LinhaTotalNFCe>& itens, const QList<ServicoTotalNFCe>& servicos)
{
    Decimal soma;
    // An item row lands here exactly when Valor_Produtos_Total skips it, so none is counted twice
    // or lost.
    for (const LinhaTotalNFCe& l : itens)
        if (LinhaServicoNFCe(l))
            soma = soma + centavosTotaisNFCe(l.valorTotal);
    for (const ServicoTotalNFCe& s : servicos)
        soma = soma + centavosTotaisNFCe(s.parte);
    return soma;
}

Decimal Desconto_Total(const QList<LinhaTotalNFCe>& itens)
{
    Decimal soma;
    for (const LinhaTotalNFCe& l : itens)
        soma = soma + l.valorTotal - l.valorComDesconto;
    // Rounded once, after the sum, so fractions of a cent from several rows can add up to a whole
    // one.
    return centavosTotaisNFCe(soma);
}

TributosAproximados Tributos_Aproximados_Total(
    const QList<LinhaTotalNFCe>& itens, const QList<ServicoTotalNFCe>& servicos, const AliquotasAproximadas& aliquotas)
{
    TributosAproximados soma;
    for (const LinhaTotalNFCe& l : itens)
        soma += Tributos_Aproximados(l.valorTotal, aliquotas);
    for (const ServicoTotalNFCe& s : servicos)
        soma += Tributos_Aproximados(s.parte, aliquotas);
    return soma;
}

Decimal Base_ISSQN_Total(const QList<LinhaTotalNFCe>& itens, const QList<ServicoTotalNFCe>& servicos)
{
    Decimal soma;
    // The base takes the value after discount, while Valor_Servicos_Total takes it before.
    for (const LinhaTotalNFCe& l : itens)
        if (LinhaServicoNFCe(l))
            soma = soma + l.valorComDesconto;
    for (const ServicoTotalNFCe& s : servicos)
        soma = soma + s.parte;
    return centavosTotaisNFCe(soma);
}

Decimal Valor_ISSQN_Total(const QList<LinhaTotalNFCe>& itens, const QList<ServicoTotalNFCe>& servicos)
{
    Decimal soma;
    // On a service row `aliquotaIcms` holds the ISS rate: 5 percent of 200.00 adds 10.00.
    for (const LinhaTotalNFCe& l : itens)
        if (LinhaServicoNFCe(l))
            soma = soma + l.aliquotaIcms * kPorCentoTotaisNFCe * l.valorComDesconto;
    for (const ServicoTotalNFCe& s : servicos)
        soma = soma + s.aliquotaIss * kPorCentoTotaisNFCe * s.parte;
    return centavosTotaisNFCe(soma);
}

Decimal Valor_Total_NFCe(const Decimal& produtos, const Decimal& servicos, const Decimal& frete,
    const Decimal& acrescimo, const Decimal& desconto, const Decimal& pagamentos)
{
    const Decimal total = produtos + servicos + frete + acrescimo - desconto;
    // With a total of 99.99, payments of 100.00 give 100.00; payments of 100.05 differ by six
    // cents and leave 99.99.
    const Decimal diferenca = centavosTotaisNFCe(pagamentos - total);
    const Decimal centavo = Decimal::fromString(u"0.01");
    if (diferenca == centavo)
        return centavosTotaisNFCe(total + centavo);
    if (diferenca == -centavo)
        return centavosTotaisNFCe(total - centavo);
    return centavosTotaisNFCe(total);
}

void PreencheTotaisNFCe(const DocumentoTotalNFCe& d, dfe::nfe::TNFe& nfe)
{
    const Decimal zero;
    const Decimal frete = d.frete > zero ? centavosTotaisNFCe(d.frete) : zero;
    const Decimal acrescimo = d.acrescimo > zero ? centavosTotaisNFCe(d.acrescimo) : zero;
    const Decimal produtos = Valor_Produtos_Total(d.itens);
    const Decimal servicos = Valor_Servicos_Total(d.itens, d.servicos);
    auto& t = nfe.Total.ICMSTot;
    t.vBC = Base_ICMS_Total(d.itens, d.crt);
    t.vICMS = d.somaIcms;
    t.vBCST = zero;
    t.vST = zero;
    t.vProd = produtos;
    t.vFrete = frete;
    t.vSeg = zero;
    // The note's discount is the order's own; the total below uses what the items add up to.
    t.vDesc = centavosTotaisNFCe(d.descontoTotal);
    t.vII = zero;
    t.vIPI = zero;
    // The PIS and COFINS the goods lines carry (a service's go with its ISSQN): the authority sums the items.
    Decimal pis, cofins;
    for (int i = 0; i < nfe.Det.Count(); ++i)
        if (nfe.Det[i].Imposto.ISSQN.cListServ.isEmpty()) {
            pis += nfe.Det[i].Imposto.PIS.vPIS.valor();
            cofins += nfe.Det[i].Imposto.COFINS.vCOFINS.valor();
        }
    t.vPIS = pis;
    t.vCOFINS = cofins;
    t.vOutro = acrescimo;
    t.vNF = Valor_Total_NFCe(produtos, servicos, frete, acrescimo, Desconto_Total(d.itens), d.pagamentos);
    t.vTotTrib = Tributos_Aproximados_Total(d.itens, d.servicos, d.aliquotasTributos).total();
    t.vICMSDeson = d.somaIcmsDeson;
    t.vFCP = zero;
    t.vFCPST = zero;
    t.vFCPSTRet = zero;
    t.vIPIDevol = zero;

    bool ok = false;
    nfe.Transp.modFrete = dfe::nfe::StrToModFrete(ok, d.frete > zero ? QStringLiteral("1") : QStringLiteral("9"));
    if (d.frete > zero)
        nfe.Transp.Transporta.CNPJCPF = dfe::DocumentoSemMascara(d.cnpjEmpresa);

    // The ISSQN group is touched only when the services add up to something, and a zero base or
    // tax leaves its field unset.
    if (!servicos.isZero()) {
        auto& iss = nfe.Total.ISSQNtot;
        iss.vServ = servicos;
        const Decimal base = Base_ISSQN_Total(d.itens, d.servicos);
        if (!base.isZero())
            iss.vBC = base;
        const Decimal valor = Valor_ISSQN_Total(d.itens, d.servicos);
        if (!valor.isZero())
            iss.vISS = valor;
        iss.cRegTrib = dfe::StrToRegTribISSQN(ok, QStringLiteral("6"));
    }
}

} // namespace pellurix
