/*
 * Works out the taxes of one item, writes them into its entry of the document and adds its part to
 * the NF's sums. Alimenta_Impostos_Item expects the item's codes, goods value, discount and shares
 * to be already set in PreenchimentoNF and in the product group. It finds the IPI first, since the
 * ICMS may be due on it too, then takes either the ISSQN or the ICMS path, and goes on to the
 * interstate difference, the IPI group, the import tax and PIS/COFINS. grupoICMS picks from the
 * calculated values those that the item's code carries, and the ICMS sums are read back from what
 * it wrote, so totals and items agree.
 */
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/modelo/NFe.h"
#include "nfe/emission/PreenchimentoNF.h"
#include "nfe/entry/ImpostosItem.h"
#include "nfe/entry/RateioNF.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/FundoPobreza.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/fiscal/RamoServico.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"

// The taxes of one item: ICMS by CST or CSOSN with substitution, FCP, the interstate difference, relief,
// ISSQN, IPI or the IPI returned, import tax, PIS and COFINS; and the item's share of the NF's sums.
namespace pellurix::nfe {
namespace {
using namespace dfe;
using namespace dfe::nfe;

Decimal cem()
{
    return Decimal(100);
}

// Ten places are kept so that the caller decides the final rounding: 18% of 100.05 gives 18.009,
// which R2 turns into 18.01.
Decimal percentual(const Decimal& aliquota, const Decimal& base)
{
    return (aliquota * base).dividido(cem(), 10, Arredondamento::MeioParaCima);
}

// The ICMS rate of a relieved item: the interstate rate between the two states (imported goods' own between two
// states), none for the CST of a zero rate (what the item editor proposes).
Decimal aliquotaSugerida(const PreenchimentoNF& p, const QString& origem, const QString& destino, const QString& cst,
    const QString& origemMercadoria)
{
    const QString tipo = Consulta_Valor_SQL(
        QStringLiteral("select TIPO_ALIQ_ICMS from CSOSN_CST where TIPO = 'CST' and CODIGO = ?"), { cst })
                             .toString()
                             .trimmed();
    // A zero rate here makes the relief calculated from it zero as well.
    if (tipo == QLatin1String("ZERO"))
        return {};
    Decimal interna, interestadual;
    p.aliquotasInterestaduais(origem, destino, interna, interestadual);
    // The states are compared before the origin of the goods, so imported goods sold inside one
    // state take the internal rate.
    if (origem == destino)
        return interna;
    return origemImportada(origemMercadoria) ? aliquotaInterestadualImportados() : interestadual;
}

// Everything the item might need is calculated here whatever its code; grupoICMS then writes the
// part that belongs to the code.
struct ValoresICMSItem {
    Decimal base, aliquota, icms;
    // The base and value are the item's shares of the NF's substitution; the rate stays zero
    // without a substitution value, and the margin is zero when the NF has none.
    Decimal vBCST, pICMSST, vICMSST, pMVAST;
    Decimal pCredSN, vCredICMSSN; // the Simples Nacional credit of CSOSN 101 and 201
    FCPItem fcp;
};

// Writes the ICMS group for the item's CSOSN or CST and adds the poverty fund to the NF's sums.
// The small functions below each fill one block of fields, and the branches combine them by code.
// As the fund blocks add to p, this must run once per item.
void grupoICMS(PreenchimentoNF& p, TICMS& icms, const ValoresICMSItem& v, const QString& origem, bool incideFCP,
    const Decimal& pRedBC)
{
    const auto base = [&] {
        icms.modBC = TdfxModBC::modBC3;
        icms.vBC = v.base;
        icms.pICMS = v.aliquota;
        icms.vICMS = v.icms;
    };
    const auto st = [&] {
        icms.modBCST = TdfxModBCST::modBCST0;
        icms.vBCST = v.vBCST;
        icms.pICMSST = v.pICMSST;
        icms.vICMSST = v.vICMSST;
    };
    // CST 00 asks for the fund without its base, because that group of the NF-e layout has only
    // the rate and the value.
    const auto fcp = [&](bool comBase) {
        if (!incideFCP || !v.fcp.temFCP())
            return;
        if (comBase)
            icms.vBCFCP = v.fcp.vBCFCP;
        icms.pFCP = v.fcp.pFCP;
        icms.vFCP = v.fcp.vFCP;
        // Added here, next to the field, so that a fund calculated but not carried by the item's
        // code stays out of the total.
        p.somaFCP += v.fcp.vFCP;
    };
    const auto fcpST = [&] {
        if (!incideFCP || !v.fcp.temFCPST())
            return;
        icms.vBCFCPST = v.fcp.vBCFCPST;
        icms.pFCPST = v.fcp.pFCPST;
        icms.vFCPST = v.fcp.vFCPST;
        p.somaFCPST += v.fcp.vFCPST;
    };
    const TdfxCRT crt = p.nfe().Emit.CRT;
    // The issuer's regime decides which code counts: Simples Nacional uses the CSOSN and returns
    // before the CST is looked at.
    if (crt == TdfxCRT::crtSimplesNacional) {
        const QString c = p.csosnItem;
        // A code outside the list leaves the group without origin or code, and nothing is added to
        // the fund sums.
        if (!Esta_Na_Lista(c, QStringLiteral("|101|102|103|300|400|201|202|203|500|900|")))
            return;
        icms.orig = Converte(StrToOrig, origem);
        icms.CSOSN = Converte(StrToCSOSNIcms, c);
        // The credit was calculated by the caller for just these two codes; for 900 it is stated
        // as zero.
        if (c == QLatin1String("101") || c == QLatin1String("201")) {
            icms.pCredSN = v.pCredSN;
            icms.vCredICMSSN = v.vCredICMSSN;
        } else if (c == QLatin1String("900")) {
            icms.pCredSN = icms.vCredICMSSN = Decimal();
        }
        // Codes 102, 103, 300, 400 and 500 match none of these branches and carry just origin and
        // code; 101 has only its credit besides.
        if (c == QLatin1String("201") || c == QLatin1String("202") || c == QLatin1String("203")) {
            st();
            if (v.pMVAST > Decimal(0))
                icms.pMVAST = v.pMVAST;
            fcpST();
        } else if (c == QLatin1String("900")) {
            // The reduction is stated for 900 only when there is one, unlike CST 20, 51 and 70,
            // which state it even when zero.
            if (pRedBC > Decimal(0))
                icms.pRedBC = pRedBC;
            base();
            st();
            fcpST();
        }
        return;
    }
    const QString c = p.cstItem;
    if (!Esta_Na_Lista(c, QStringLiteral("|00|10|20|30|40|41|50|51|60|70|90|")))
        return;
    icms.orig = Converte(StrToOrig, origem);
    icms.CST = Converte(StrToCSTICMS, c);
    // CST 40, 41, 50 and 60 have no branch below: they carry origin and code only, so the rate and
    // base calculated for them never reach the document.
    if (c == QLatin1String("00")) {
        base();
        fcp(false);
    } else if (c == QLatin1String("10") || c == QLatin1String("90")) {
        base();
        st();
        fcp(true);
        fcpST();
    } else if (c == QLatin1String("20")) {
        base();
        icms.pRedBC = pRedBC;
        fcp(true);
    } else if (c == QLatin1String("30")) {
        // CST 30 states the substitution alone, so the item's own ICMS adds nothing to the NF's
        // sums.
        st();
        fcpST();
    } else if (c == QLatin1String("51")) {
        // The deferred tax is stated: the operation's ICMS, the part deferred and what remains due. No rule of
        // the item defers a part, so the whole of it is deferred. A reduced base states its reduction beside it.
        base();
        icms.pRedBC = pRedBC;
        icms.vICMSOp = v.icms;
        icms.pDif = Decimal(100);
        icms.vICMSDif = R2(percentual(icms.pDif.valor(), icms.vICMSOp.valor()));
        // Replaces the value that base() wrote, so it has to come after it. With an operation ICMS
        // of 18.00 and 100% deferred, the deferred part is 18.00 and the ICMS due is 0.00, while
        // the base stays stated and still enters the NF's base total.
        icms.vICMS = icms.vICMSOp.valor() - icms.vICMSDif.valor();
        fcp(true);
    } else if (c == QLatin1String("70")) {
        base();
        icms.pRedBC = pRedBC;
        st();
        fcp(true);
        fcpST();
    }
}

// One code serves both PIS and COFINS. Rates and values are taken as saved on the item, not
// calculated again from the base, so a change of base here does not change the tax.
void pisCofins(PreenchimentoNF& p, TImposto& imposto, const LinhaNF& item)
{
    const QString cst = item.txt(QStringLiteral("CST_PIS_COFINS")).trimmed();
    const Decimal liquido = item.dec(QStringLiteral("VALOR_TOTAL_COM_DESCONTO"));
    const Decimal bcPIS = item.dec(QStringLiteral("VR_BC_PIS_Q07"));
    const Decimal bcCOFINS = item.dec(QStringLiteral("VR_BC_COFINS_S08"));
    // The saved bases are summed as they are, before the rounding to cents applied to the item's
    // own fields.
    if (bcPIS > Decimal(0))
        p.bcPISReduzida += bcPIS;
    if (bcCOFINS > Decimal(0))
        p.bcCOFINSReduzida += bcCOFINS;
    // Without a positive saved base the item's net value is taken as the base.
    const Decimal basePIS = Arredonda_Casas(2, bcPIS > Decimal(0) ? bcPIS : liquido);
    const Decimal baseCOFINS = Arredonda_Casas(2, bcCOFINS > Decimal(0) ? bcCOFINS : liquido);
    const Decimal aliqPIS = Arredonda_Casas(2, item.dec(QStringLiteral("ALIQ_PIS")));
    const Decimal aliqCOFINS = R2(item.dec(QStringLiteral("ALIQ_COFINS")));
    const Decimal vPIS = Arredonda_Casas(2, item.dec(QStringLiteral("VR_PIS_Q09")));
    const Decimal vCOFINS = Arredonda_Casas(2, item.dec(QStringLiteral("VR_COFINS_S11")));
    TPIS& pis = imposto.PIS;
    TCOFINS& cofins = imposto.COFINS;
    const QString tributados
        = QStringLiteral("|01|02|49|50|51|52|53|54|55|56|60|61|62|63|64|65|66|67|70|71|72|73|74|75|98|99|");
    if (Esta_Na_Lista(cst, tributados)) {
        pis.CST = Converte(StrToCSTPIS, cst);
        cofins.CST = Converte(StrToCSTCOFINS, cst);
        // With both rate and value zero the base is stated as zero too: a net value of 200.00
        // gives a base of 0.00 at rate 0, but 200.00 at rate 1.65. COFINS follows the same rule on
        // its own figures, so the two bases may differ.
        pis.vBC = aliqPIS.isZero() && vPIS.isZero() ? Decimal() : basePIS;
        pis.pPIS = aliqPIS;
        pis.vPIS = vPIS;
        cofins.vBC = aliqCOFINS.isZero() && vCOFINS.isZero() ? Decimal() : baseCOFINS;
        cofins.pCOFINS = aliqCOFINS;
        cofins.vCOFINS = vCOFINS;
    } else if (cst == QLatin1String("03")) {
        pis.CST = TdfxCSTPIS::pis03;
        cofins.CST = TdfxCSTCOFINS::cof03;
        pis.qBCProd = pis.vAliqProd = Decimal();
        cofins.qBCProd = cofins.vAliqProd = Decimal();
        pis.vPIS = vPIS;
        cofins.vCOFINS = vCOFINS;
    } else if (Esta_Na_Lista(cst, QStringLiteral("|04|05|06|07|08|09|"))) {
        // 05 is a non-taxed CST too: its code goes with no values (written as nothing, it would read as 01).
        pis.CST = Converte(StrToCSTPIS, cst);
        cofins.CST = Converte(StrToCSTCOFINS, cst);
    }
    // Read from the written fields, so codes 04 to 09, which carry no values, add nothing.
    p.somaPIS += pis.vPIS.valor();
    p.somaCOFINS += cofins.vCOFINS.valor();
}

// The item's IPI over its value with its shares of freight, insurance and other expenses (the importer's
// items over their value after the discount), as the closing page counted it.
struct IPIItem {
    // True with a positive rate or with a code alone, so an item at rate zero still gets its
    // group. When false, base and value were not calculated.
    bool tem = false;
    QString cst;
    Decimal aliquota, base, valor;
};

// Reads the freight, insurance and other expenses from the product group, which must be filled
// before. Goods of 100.00 with 10.00 of freight and 5.00 of other expenses make a base of 115.00;
// the discount is not taken off.
IPIItem ipiDoItem(const PreenchimentoNF& p, const LinhaNF& item, const TProd& prod)
{
    IPIItem ipi;
    ipi.aliquota = item.dec(QStringLiteral("ALIQUOTA_IPI"));
    ipi.cst = item.txt(QStringLiteral("CST_IPI_O09")).trimmed();
    // "XX" counts as no code, so together with a zero rate the item has no IPI.
    if (ipi.cst == QLatin1String("XX"))
        ipi.cst.clear();
    ipi.tem = ipi.aliquota > Decimal(0) || !ipi.cst.isEmpty();
    if (!ipi.tem)
        return ipi;
    ipi.base
        = R2(item.dec(QStringLiteral("VALOR_TOTAL")) + prod.vFrete.valor() + prod.vSeg.valor() + prod.vOutro.valor());
    const QString produto = item.txt(QStringLiteral("CODIGO_PRODUTO")).trimmed();
    // Replaces the base above: for an item with import data the shares are left out and the
    // discount is taken off.
    if (p.empresaDadosImportacao && !p.produtoDI(produto).vazia())
        ipi.base = R2(item.dec(QStringLiteral("VALOR_TOTAL_COM_DESCONTO")));
    ipi.valor = IPI_Item_NF(ipi.aliquota, ipi.base, p.truncaIPI);
    return ipi;
}

} // namespace

bool Incide_FCP_NF(const PreenchimentoNF& p, const QString& cfop, const QString& produto)
{
    // Either is enough: the product's mark or that of the nature of its CFOP.
    return p.produtoTributos(produto).txt(QStringLiteral("INCIDE_FCP")) == QLatin1String("1")
        || p.natureza(cfop).txt(QStringLiteral("INCIDE_FCP")) == QLatin1String("1");
}

// The index is the item's position in Det, counted from zero. The entry must already exist with
// its product group filled, and the call must come once per item, since it adds to the sums in p
// and appends one entry to the interstate sharing.
void Alimenta_Impostos_Item(PreenchimentoNF& p, int indice, const LinhaNF& item)
{
    TNFe& nfe = p.nfe();
    TDetCollectionItem& det = nfe.Det[indice];
    TImposto& imposto = det.Imposto;
    const ConjuntosNF& c = p.conjuntos;
    const LinhaNF& nf = c.venNF;
    const QString produto = item.txt(QStringLiteral("CODIGO_PRODUTO")).trimmed();
    const QString cfopTexto = item.txt(QStringLiteral("CFOP_ITENS"));
    const Decimal valorTotal = item.dec(QStringLiteral("VALOR_TOTAL"));
    const Decimal liquido = item.dec(QStringLiteral("VALOR_TOTAL_COM_DESCONTO"));
    const bool devolucao = p.devolucao();

    // For a service the caller set the goods value to zero, so this sum holds goods only.
    p.somaValorMercadorias += p.valorMercadoriaItem;
    const TProd& prod = det.Prod;
    const IPIItem ipi = ipiDoItem(p, item, prod);
    // The value of the operation the item's ICMS is due on: the goods less the discount, with its shares of
    // freight, insurance and other expenses, and its IPI unless the buyer resells or industrialises the goods (a
    // return gives back the IPI it was bought with).
    const bool comIPI = nfe.Ide.indFinal == TdfxIndFinal::cfConsumidorFinal || p.devolucao();
    // Goods of 100.00 less 10.00 of discount, with 5.00 of freight and 9.00 of IPI, make 104.00
    // for a final consumer and 95.00 for a buyer who resells.
    const Decimal operacao = Operacao_Item_NF(p.valorMercadoriaItem, p.descontoItem, prod.vFrete.valor(),
        prod.vSeg.valor(), prod.vOutro.valor(), comIPI ? ipi.valor : Decimal());
    // Four places are kept for calculating the base, while the group states the reduction with
    // two.
    const Decimal reducao
        = item.dec(QStringLiteral("REDUCAO_BASE_CALC_ICMS")).arredondado(4, Arredondamento::MeioParaCima);

    // The difference is due on an interstate sale to a final consumer who is no ICMS taxpayer,
    // except for the listed CFOPs. A Simples Nacional branch configured to go without it never
    // gets there.
    bool difal = false;
    if (!p.simplesSemDifal)
        difal = nfe.Ide.idDest == TdfxIdDest::doInterestadual && nfe.Ide.indFinal == TdfxIndFinal::cfConsumidorFinal
            && nfe.Dest.indIEDest == TdfxIndIEDest::inNaoContribuinte
            && !Esta_Na_Lista(p.cfopItem, QStringLiteral("|6922|6933|5933|"));

    // The origin is the first digit of the three-digit code, so "160" gives "1". Without that code
    // the separate origin field is used, and "0" when it is empty too.
    const QString origemTexto = [&] {
        const QString st = item.txt(QStringLiteral("SITUACAO_TRIB")).trimmed();
        if (!st.isEmpty())
            return st.left(1);
        const QString o = item.txt(QStringLiteral("CSOSN_CST_ORIGEM")).trimmed();
        return o.isEmpty() ? QStringLiteral("0") : o;
    }();
    const QString ufEmit = nfe.Emit.EnderEmit.UF;
    const QString ufDest = nfe.Dest.EnderDest.UF;
    // Filled on the ICMS path when the interstate rates apply; otherwise they stay zero, which the
    // interstate difference below takes as not yet looked up.
    Decimal aliqInterna, aliqInter;

    if (p.itemServico(item)) {
        const Decimal aliquota = item.dec(QStringLiteral("ALIQUOTA_ICMS"));
        // The running ISS is kept unrounded while the item states cents: 5% of 33.33 adds 1.6665
        // here and shows 1.67 on the item.
        p.servicoISS += percentual(aliquota, liquido);
        p.servicoValor += valorTotal;
        p.servicoDesconto += valorTotal - liquido;
        imposto.ICMS.vICMS = Decimal();
        TISSQN& iss = imposto.ISSQN;
        // A city code that is missing or not a number throws here, which ends the filling of the
        // whole NF.
        iss.cMunFG = InteiroExigido(ConfigNF(p, QStringLiteral("EMPRESA-CIDADE-CODIGO")), QStringLiteral("cMunFG_U04"));
        nfe.Total.ISSQNtot.dCompet = plataforma::hoje();
        iss.vBC = R2(liquido);
        iss.vAliq = R2(aliquota);
        iss.vISSQN = R2(percentual(aliquota, liquido));
        iss.cListServ = Item_Lista_Servico(p.config(QStringLiteral("OS-RAMO_SERVICO")));
        iss.indISS = TdfxIndISS::iiExigivel;
        iss.indIncentivo = TdfxIndIncentivo::iiNao;
    } else {
        ValoresICMSItem v;
        const Decimal aliquotaItem = item.dec(QStringLiteral("ALIQUOTA_ICMS"));
        // A base saved on the item wins over the calculated one, so the reduction is not applied
        // to it again.
        const auto calcularBase = [&] {
            const Decimal informada = item.dec(QStringLiteral("BASE_CALC_ICMS"));
            return informada > Decimal(0) ? R2(informada) : Base_ICMS_Item_NF(operacao, reducao);
        };
        // An item saved with rate zero keeps a zero base, and so a zero ICMS, unless the
        // interstate difference asks for the base below.
        if (!aliquotaItem.isZero())
            v.base = calcularBase();

        Decimal aliquota = aliquotaItem;
        // On an interstate NF the saved rate gives way to the rate between the two states, or to
        // that of imported goods. Returns, NFs with operation "E" and those with the rate left
        // open keep what the item holds.
        if (nfe.Ide.idDest == TdfxIdDest::doInterestadual && !devolucao
            && nf.txt(QStringLiteral("OPERACAO")).trimmed() != QLatin1String("E")
            && nf.txt(QStringLiteral("ALIQ_ICMS_ABERTA")) != QLatin1String("S")) {
            p.aliquotasInterestaduais(ufEmit, ufDest, aliqInterna, aliqInter);
            aliquota = origemImportada(origemTexto) ? aliquotaInterestadualImportados() : aliqInter;
            // Needed for items saved with rate zero, whose base was skipped above although an
            // interstate rate now applies.
            if (difal)
                v.base = calcularBase();
        }
        // The rate is rounded before the tax is calculated, so that the stated base and rate lead
        // to the stated value.
        v.aliquota = R2(aliquota);
        v.icms = ICMS_Item_NF(v.aliquota, v.base, p.arredondaICMS);

        const Decimal mva = nf.dec(QStringLiteral("MVA"));
        v.pMVAST = mva > Decimal(0) ? mva : Decimal();
        // The NF's substitution values shared over the items whose group carries them (CST or CSOSN).
        v.vBCST = p.basesST.value(p.linhaItem);
        v.vICMSST = p.stItem;
        // The substitution was computed at the destination's internal rate, which the group tells beside it.
        if (v.vICMSST > Decimal(0))
            v.pICMSST = R2(p.aliquotaInternaExigida(ufDest));
        // The credit a Simples Nacional issuer passes on: the rate stored on the item (the NF's rate of the month
        // for an item saved without one) over the operation, IPI apart.
        if (p.csosnItem == QLatin1String("101") || p.csosnItem == QLatin1String("201")) {
            const Decimal aliquotaItem = item.dec(QStringLiteral("ALIQ_CREDICMS_N29"));
            v.pCredSN = R2(aliquotaItem > Decimal(0) ? aliquotaItem : nf.dec(QStringLiteral("ALIQ_DOMES_SIMPLES")));
            // The IPI is passed as zero, so this base can differ from the ICMS operation. A rate
            // of 1.25 over 200.00 gives a credit of 2.50.
            v.vCredICMSSN = R2(percentual(v.pCredSN,
                Operacao_Item_NF(p.valorMercadoriaItem, p.descontoItem, prod.vFrete.valor(), prod.vSeg.valor(),
                    prod.vOutro.valor(), Decimal())));
        }

        // Uses the ICMS and substitution bases, so both must be final by now.
        v.fcp = Calcula_FCP_Item(nfe.Ide.idDest != TdfxIdDest::doInterna, item.dec(QStringLiteral("ALIQUOTA_FCP")),
            p.fcpEstado(ufDest), v.base, v.vBCST);

        // A complementary-IPI NF carries the NF's IPI.
        const bool complementoIPI = p.complementoIPI();
        if (complementoIPI)
            p.somaIPI = nf.dec(QStringLiteral("VR_IPI"));
        if (p.truncaIPI)
            p.somaIPI = TruncaDecimais(p.somaIPI, 2);

        p.somaVProd += valorTotal;
        // The goods sum prevails because the last item's goods value may have been adjusted by the
        // rounding difference, which its saved total does not show.
        if (p.somaVProd != p.somaValorMercadorias)
            p.somaVProd = p.somaValorMercadorias;

        grupoICMS(p, imposto.ICMS, v, origemTexto, Incide_FCP_NF(p, cfopTexto, produto),
            R2(item.dec(QStringLiteral("REDUCAO_BASE_CALC_ICMS"))));

        // The relief is stated only for these CSTs outside Simples Nacional, and only when the
        // product has a benefit code.
        if (nfe.Emit.CRT != TdfxCRT::crtSimplesNacional
            && Esta_Na_Lista(p.cstItem, QStringLiteral("|20|30|40|41|50|70|"))) {
            const QString beneficio = p.produto(produto).txt(QStringLiteral("BENEFICIO_FISC")).trimmed();
            if (!beneficio.isEmpty()) {
                TICMS& icmsItem = imposto.ICMS;
                icmsItem.motDesICMS = TdfxMotDesICMS::mot9;
                Decimal deson = percentual(
                    aliquotaSugerida(p, ufEmit, ufDest, p.cstItem, origemTexto), p.valorMercadoriaItem - p.descontoItem)
                                    .arredondado(4, Arredondamento::MeioParaCima);
                // What was charged comes off the full tax, so the group must be written before.
                // Goods of 1000.00 at 18% give 180.00: all of it is relief under CST 40, but with
                // 108.00 charged under CST 20 the relief is 72.00.
                if (icmsItem.vICMS.positivo())
                    deson -= icmsItem.vICMS.valor();
                icmsItem.vICMSDeson = deson;
                det.Prod.cBenef = beneficio;
            }
        }
        // Read back from the group after it was written, so a value its code does not carry stays
        // out of the totals.
        p.somaICMS += imposto.ICMS.vICMS.valor();
        p.somaBC += imposto.ICMS.vBC.valor();
        p.somaDeson += imposto.ICMS.vICMSDeson.valor();
    }

    // The interstate difference: an entry for every item, values only under the flag.
    PartilhaICMSItem& partilha = p.partilha.Add();
    if (difal) {
        // The ICMS path may not have looked up the rates, as with a service, a return or an NF
        // with the rate left open.
        if (aliqInterna.isZero() || aliqInter.isZero())
            p.aliquotasInterestaduais(ufEmit, ufDest, aliqInterna, aliqInter);
        // The destination's ICMS is due on the same operation as the item's own, at its internal rate, and its
        // poverty fund at the product's rate, else at the state's (none where the state has no fund).
        partilha.vBCUFDest = operacao;
        partilha.pFCPUFDest
            = Aliquota_FCP_Difal(item.dec(QStringLiteral("ALIQUOTA_FCP")), p.fcpEstado(ufDest)).value_or(Decimal());
        partilha.pICMSUFDest = p.aliquotaInternaExigida(ufDest);
        partilha.pICMSInter = origemImportada(origemTexto) ? aliquotaInterestadualImportados() : aliqInter;
        // The document accepts 4, 7 or 12 here. Any other rate is replaced by 12 and the user is
        // warned, but the filling goes on, so the item leaves with a rate that the rate table did
        // not give.
        if (partilha.pICMSInter != Decimal(4) && partilha.pICMSInter != Decimal(7)
            && partilha.pICMSInter != Decimal(12)) {
            partilha.pICMSInter = Decimal(12);
            ExibeMsg(
                t("ERRO INTERNO Alíquota da partilha do ICMS, |anote este código MSG-06072016160235 e o nr da NF e "
                  "fale "
                  "com seu suporte técnico. Ou verifique o cadastro de Alíquotas de ICMS Interestadual |Por enquanto "
                  "clique OK para prosseguir."),
                t("ERRO NA PARTILHA DO ICMS"), 3);
        }
        partilha.Percentual_Partilha(plataforma::hoje().year());
        // The sharing percentages for the current year are set just before, and the values copied
        // below are the result of this call.
        partilha.Calcula_Partilha();
        TICMSUFDest& u = imposto.ICMSUFDest;
        // The sharing entry keeps its own values and the group receives them rounded to cents. The
        // tax and the poverty fund have the same base.
        u.vBCUFDest = R2(partilha.vBCUFDest);
        u.vBCFCPUFDest = R2(partilha.vBCUFDest);
        u.pFCPUFDest = R2(partilha.pFCPUFDest);
        u.pICMSUFDest = R2(partilha.pICMSUFDest);
        u.pICMSInter = R2(partilha.pICMSInter);
        u.pICMSInterPart = R2(partilha.pICMSInterPart);
        u.vFCPUFDest = R2(partilha.vFCPUFDest);
        u.vICMSUFDest = R2(partilha.vICMSUFDest);
        u.vICMSUFRemet = R2(partilha.vICMSUFRemet);
    }

    // IPI, or the IPI returned; rounded per item as the closing page counted it: the total is the sum of what the
    // items carry.
    if (ipi.tem) {
        const Decimal valorIPI = ipi.valor;
        // Counted for returns as well, before it is decided which group carries the value.
        p.somaIPI += valorIPI;
        if (devolucao) {
            const bool industria = p.config(QStringLiteral("Empresa-Industria")) == QLatin1String("S")
                && p.config(QStringLiteral("Empresa-IPIVenda")) == QLatin1String("S");
            const bool entradaDevolucao = CFOP_E_Entrada(cfopTexto) && Natureza_E_Devolucao(cfopTexto);
            // On a return the IPI goes into the returned-IPI fields instead of the IPI group. A
            // return that enters the company states it only if both settings above are "S"; with
            // other CFOPs it is stated regardless of them.
            if (industria || !entradaDevolucao) {
                det.pDevol = Decimal(100);
                det.vIPIDevol = R2(valorIPI);
            }
        } else {
            TIPI& grupo = imposto.IPI;
            grupo.cEnq = QStringLiteral("999");
            grupo.CST = Converte(StrToCSTIPI, ipi.cst);
            grupo.vBC = ipi.base;
            grupo.pIPI = R2(ipi.aliquota);
            grupo.vIPI = R2(valorIPI);
            // Replaces the item's value by the whole IPI of the NF, while base and rate stay those
            // of the item.
            if (p.complementoIPI())
                grupo.vIPI = R2(nf.dec(QStringLiteral("VR_IPI")));
        }
    }

    if (p.empresaDadosImportacao) {
        // The import tax is copied from the import data as it was saved, and items without such
        // data get no group values.
        const LinhaNF di = p.produtoDI(produto);
        if (!di.vazia()) {
            TII& ii = imposto.II;
            ii.vBC = di.dec(QStringLiteral("VBC"));
            ii.vDespAdu = di.dec(QStringLiteral("VDESPADU"));
            ii.vII = di.dec(QStringLiteral("VII"));
            ii.vIOF = di.dec(QStringLiteral("VIOF"));
            p.somaII += ii.vII.valor();
        }
    }
    // Outside the branches above, so services have PIS and COFINS too.
    pisCofins(p, imposto, item);
}

// Adds up what the entries state, so it is meaningful only after the items are filled, and gives
// zero when none carries returned IPI.
Decimal Soma_IPI_Devolvido(const PreenchimentoNF& p)
{
    Decimal soma;
    const TNFe& nfe = p.nfe();
    for (int i = 0; i < nfe.Det.Count(); ++i)
        soma += nfe.Det[i].vIPIDevol.valor();
    return soma;
}

} // namespace pellurix::nfe
