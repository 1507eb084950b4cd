/*
 * Reads the items of the document into NFe.Det. lerItens cuts out the stretch from the first item
 * to the totals, takes one item at a time from it and puts that item alone in Leitor.Arquivo;
 * lerItem then fills the product, the taxes and the item's closing groups. The depth of a search
 * follows the nesting: 1 for det, 2 for prod and imposto, 3 and 4 for the groups inside them. A
 * group's own fields are read before an inner group is selected, because selecting it changes
 * where the following reads look. The whole document is put back in Leitor.Arquivo at the end.
 */
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/nfe/leitura/CamposLeitor.h"
#include "dfe/nfe/leitura/NFeR.h"

// The items: each one read from a text that holds it alone, so no field is ever sought across items.
namespace pellurix::dfe::nfe {

namespace {
// Stops before the quote, so it fits either quote style. With the attribute name included it does
// not match other tags that begin with det, such as detPag or detExport.
const QString kInicioItem = QStringLiteral("<det nItem=");
// The closing bracket keeps this from matching </detExport>, which can occur inside an item.
const QString kFimItem = QStringLiteral("</det>");

// From the first "<det nItem=" of the text to the end of the first "</det>" after it; empty when none.
QString proximoItem(const QString& secao)
{
    const qsizetype inicio = secao.indexOf(kInicioItem);
    if (inicio < 0)
        return {};
    const qsizetype fim = secao.indexOf(kFimItem, inicio);
    // The length runs from the opening tag through the closing one: with inicio 0 and fim 40 it is
    // 40 + 6 - 0 = 46 characters. If no closing tag follows, the rest of the text is taken as the
    // item.
    return fim < 0 ? secao.mid(inicio) : secao.mid(inicio, fim + kFimItem.size() - inicio);
}
} // namespace

// Works as a loop over a shrinking text: take the first item, remove it, read it, take the next.
// Needs m_aspas, m_versao and NFe.Ide.tpNF, which LerXml has set by the time it calls this.
void TNFeR::lerItens(const CamposLeitor& c)
{
    // The full text is kept here because Leitor.Arquivo is overwritten on every pass.
    const QString documento = Leitor.Arquivo;
    const qsizetype inicio = documento.indexOf(kInicioItem);
    QString secao;
    if (inicio >= 0) {
        // The search starts at the first item, so a "<total" that stood earlier could not cut the
        // section short. When there is none, the length -1 makes mid take everything up to the
        // end.
        const qsizetype fim = documento.indexOf(QLatin1String("<total"), inicio);
        secao = documento.mid(inicio, fim < 0 ? -1 : fim - inicio);
        // Only the CR LF pairs are removed, and only in this working copy; a line feed on its own
        // stays. Item texts can therefore differ from the document in their line breaks.
        secao.remove(QStringLiteral("\r\n"));
    }
    NFe.Det.Clear();
    QString item = proximoItem(secao);
    // proximoItem returns an empty text when no item is left, and that ends the loop. A document
    // without items never enters it, which leaves Det empty.
    while (item.contains(kInicioItem)) {
        // From here on, searches through Leitor see this one item, so a tag missing in it cannot
        // be filled from the next item.
        Leitor.Arquivo = QStringLiteral("Item ") + item;
        // The number is what stands between the first two quotes after nItem=. In <det nItem="12">
        // the quotes are at 11 and 14, so mid starts at 12 and takes 14 - 11 - 1 = 2 characters.
        const qsizetype abre = item.indexOf(m_aspas, item.indexOf(QLatin1String("nItem=")));
        const QString numero = item.mid(abre + 1, item.indexOf(m_aspas, abre + 1) - abre - 1);
        bool ok = false;
        const int nItem = numero.toInt(&ok);
        if (!ok)
            throw EDfxDFeException(QStringLiteral("'%1' não é um número de item válido").arg(numero));
        // Taking the item out of the section is what moves the loop forward: the next call of
        // proximoItem would otherwise return the same item again.
        secao.remove(secao.indexOf(item), item.size());
        const QString proximo = proximoItem(secao);
        TDetCollectionItem& det = NFe.Det.New();
        // Has to be set before lerItem, which rebuilds the opening tag from this number to find
        // the item's group.
        det.Prod.nItem = nItem;
        lerItem(c, det);
        item = proximo;
    }
    // The readers after the items, starting with lerTotal, search the whole document, so it must
    // be put back.
    Leitor.Arquivo = documento;
}

void TNFeR::lerItem(const CamposLeitor& c, TDetCollectionItem& det)
{
    // The item group was extracted with the closing tag of its own name; fields are sought in it.
    Leitor.rExtrai(
        1, QStringLiteral("det nItem=") + m_aspas + QString::number(det.Prod.nItem) + m_aspas, QStringLiteral("det"));
    // Read while det is still the current group, before the search narrows to prod.
    det.infAdProd = c.texto(QStringLiteral("infAdProd"));
    c.grupo(2, QStringLiteral("prod"));
    lerProd(c, det.Prod);
    // imposto is sought at level 2, inside det, so the groups that lerProd selected at levels 3
    // and 4 do not affect it.
    lerImposto(c, det);
    // This IPI is the one inside impostoDevol. It shares its tag with the tax group read in
    // lerImposto, and the level 3 search keeps the two apart.
    if (c.grupo(2, QStringLiteral("impostoDevol"))) {
        det.pDevol = c.decimal(QStringLiteral("pDevol"));
        if (c.grupo(3, QStringLiteral("IPI")))
            det.vIPIDevol = c.decimal(QStringLiteral("vIPIDevol"));
    }
    if (c.grupo(2, QStringLiteral("obsItem"))) {
        // An item takes at most one obsCont and one obsFisco, so no occurrence number is passed,
        // whereas lerInfAdic reads lists of them. If one is absent, its fields stay untouched.
        const auto obs = [&c](const QString& tag, TobsItem& o) {
            if (!c.grupo(3, tag))
                return;
            o.xCampo = c.atributo(QStringLiteral("xCampo="));
            o.xTexto = c.texto(QStringLiteral("xTexto"));
        };
        obs(QStringLiteral("obsCont"), det.obsCont);
        obs(QStringLiteral("obsFisco"), det.obsFisco);
    }
}

// Expects prod to be the current group. The simple fields come first; the repeated and optional
// groups follow, each sought at level 3 inside prod.
void TNFeR::lerProd(const CamposLeitor& c, TProd& p)
{
    p.cProd = c.texto(QStringLiteral("cProd"));
    p.cEAN = c.texto(QStringLiteral("cEAN"));
    p.cBarra = c.texto(QStringLiteral("cBarra"));
    p.xProd = c.texto(QStringLiteral("xProd"));
    p.NCM = c.texto(QStringLiteral("NCM"));
    p.CEST = c.texto(QStringLiteral("CEST"));
    // These three are sought from version 4 on; for older documents they keep the values of a new
    // item.
    if (m_versao >= 4) {
        p.indEscala = c.codigo(QStringLiteral("indEscala"), StrToindEscala);
        p.CNPJFab = c.texto(QStringLiteral("CNPJFab"));
        p.cBenef = c.texto(QStringLiteral("cBenef"));
    }
    p.EXTIPI = c.texto(QStringLiteral("EXTIPI"));
    p.CFOP = c.texto(QStringLiteral("CFOP"));
    p.uCom = c.texto(QStringLiteral("uCom"));
    p.qCom = c.decimal(QStringLiteral("qCom"));
    p.vUnCom = c.decimal(QStringLiteral("vUnCom"));
    p.vProd = c.decimal(QStringLiteral("vProd"));
    p.cEANTrib = c.texto(QStringLiteral("cEANTrib"));
    p.cBarraTrib = c.texto(QStringLiteral("cBarraTrib"));
    p.uTrib = c.texto(QStringLiteral("uTrib"));
    p.qTrib = c.decimal(QStringLiteral("qTrib"));
    p.vUnTrib = c.decimal(QStringLiteral("vUnTrib"));
    p.vFrete = c.decimal(QStringLiteral("vFrete"));
    p.vSeg = c.decimal(QStringLiteral("vSeg"));
    p.vDesc = c.decimal(QStringLiteral("vDesc"));
    p.vOutro = c.decimal(QStringLiteral("vOutro"));
    p.indTot = c.codigo(QStringLiteral("indTot"), StrToindTot);
    p.xPed = c.texto(QStringLiteral("xPed"));
    p.nItemPed = c.texto(QStringLiteral("nItemPed"));
    p.nFCI = c.texto(QStringLiteral("nFCI"));
    p.nRECOPI = c.texto(QStringLiteral("nRECOPI"));

    // NVE is a simple tag that repeats, so each occurrence is selected as a group. The selected
    // text still includes the tag itself, which is why the value can then be read by the same
    // name.
    p.NVE.Clear();
    for (int k = 1; c.grupo(3, QStringLiteral("NVE"), k); ++k)
        p.NVE.New().NVE = c.texto(QStringLiteral("NVE"));
    // The presumed credit groups are also tied to version 4; below it the list is not even
    // cleared.
    if (m_versao >= 4) {
        p.CredPresumido.Clear();
        for (int k = 1; c.grupo(3, QStringLiteral("gCred"), k); ++k) {
            TCredPresumidoCollectionItem& cred = p.CredPresumido.New();
            cred.cCredPresumido = c.texto(QStringLiteral("cCredPresumido"));
            cred.pCredPresumido = c.decimal(QStringLiteral("pCredPresumido"));
            cred.vCredPresumido = c.decimal(QStringLiteral("vCredPresumido"));
        }
    }
    p.DI.Clear();
    for (int k = 1; c.grupo(3, QStringLiteral("DI"), k); ++k) {
        TDICollectionItem& di = p.DI.New();
        di.nDI = c.texto(QStringLiteral("nDI"));
        di.dDI = c.data(QStringLiteral("dDI"));
        di.xLocDesemb = c.texto(QStringLiteral("xLocDesemb"));
        di.UFDesemb = c.texto(QStringLiteral("UFDesemb"));
        di.dDesemb = c.data(QStringLiteral("dDesemb"));
        di.tpViaTransp = c.codigo(QStringLiteral("tpViaTransp"), StrToTipoViaTransp);
        di.vAFRMM = c.decimal(QStringLiteral("vAFRMM"));
        di.tpIntermedio = c.codigo(QStringLiteral("tpIntermedio"), StrToTipoIntermedio);
        // Goes through cnpjCpf like the parties of the document, although the field is named CNPJ.
        di.CNPJ = c.cnpjCpf();
        di.UFTerceiro = c.texto(QStringLiteral("UFTerceiro"));
        di.cExportador = c.texto(QStringLiteral("cExportador"));
        // The additions are sought at level 4, inside the current DI, and counted from 1 again for
        // each one. The list of a new DI starts out empty, so there is nothing to clear.
        for (int a = 1; c.grupo(4, QStringLiteral("adi"), a); ++a) {
            TAdiCollectionItem& adi = di.adi.New();
            adi.nAdicao = c.inteiro(QStringLiteral("nAdicao"));
            adi.nSeqAdic = c.inteiro(QStringLiteral("nSeqAdic"));
            adi.cFabricante = c.texto(QStringLiteral("cFabricante"));
            adi.vDescDI = c.decimal(QStringLiteral("vDescDI"));
            adi.nDraw = c.texto(QStringLiteral("nDraw"));
        }
    }
    p.detExport.Clear();
    for (int k = 1; c.grupo(3, QStringLiteral("detExport"), k); ++k) {
        TdetExportCollectionItem& e = p.detExport.New();
        // nDraw belongs to detExport itself and is read before the search moves into exportInd.
        e.nDraw = c.texto(QStringLiteral("nDraw"));
        c.grupo(4, QStringLiteral("exportInd"));
        e.nRE = c.texto(QStringLiteral("nRE"));
        e.chNFe = c.texto(QStringLiteral("chNFe"));
        e.qExport = c.decimal(QStringLiteral("qExport"));
    }
    p.rastro.Clear();
    // Lots repeat, so one product can be split over several. For example, two rastro groups give
    // two entries, each with its own qLote and dates.
    for (int k = 1; c.grupo(3, QStringLiteral("rastro"), k); ++k) {
        TRastroCollectionItem& r = p.rastro.New();
        r.nLote = c.texto(QStringLiteral("nLote"));
        r.qLote = c.decimal(QStringLiteral("qLote"));
        r.dFab = c.data(QStringLiteral("dFab"));
        r.dVal = c.data(QStringLiteral("dVal"));
        r.cAgreg = c.texto(QStringLiteral("cAgreg"));
    }
    // At most one vehicle is read for an item, so this is a plain test and not a loop.
    if (c.grupo(3, QStringLiteral("veicProd"))) {
        TveicProd& v = p.veicProd;
        v.tpOp = c.codigo(QStringLiteral("tpOp"), StrTotpOp);
        v.chassi = c.texto(QStringLiteral("chassi"));
        v.cCor = c.texto(QStringLiteral("cCor"));
        v.xCor = c.texto(QStringLiteral("xCor"));
        v.pot = c.texto(QStringLiteral("pot"));
        v.cilin = c.texto(QStringLiteral("cilin"));
        // The vehicle's weights are kept as text, exactly as read, unlike pesoL and pesoB of the
        // transport volumes, which are decimals.
        v.pesoL = c.texto(QStringLiteral("pesoL"));
        v.pesoB = c.texto(QStringLiteral("pesoB"));
        v.nSerie = c.texto(QStringLiteral("nSerie"));
        v.tpComb = c.texto(QStringLiteral("tpComb"));
        v.nMotor = c.texto(QStringLiteral("nMotor"));
        v.CMT = c.texto(QStringLiteral("CMT"));
        v.dist = c.texto(QStringLiteral("dist"));
        v.anoMod = c.inteiro(QStringLiteral("anoMod"));
        v.anoFab = c.inteiro(QStringLiteral("anoFab"));
        v.tpPint = c.texto(QStringLiteral("tpPint"));
        v.tpVeic = c.inteiro(QStringLiteral("tpVeic"));
        v.espVeic = c.inteiro(QStringLiteral("espVeic"));
        v.VIN = c.texto(QStringLiteral("VIN"));
        v.condVeic = c.codigo(QStringLiteral("condVeic"), StrTocondVeic);
        v.cMod = c.texto(QStringLiteral("cMod"));
        v.cCorDENATRAN = c.texto(QStringLiteral("cCorDENATRAN"));
        v.lota = c.inteiro(QStringLiteral("lota"));
        v.tpRest = c.inteiro(QStringLiteral("tpRest"));
    }
    p.med.Clear();
    // The loop also reads the fields nLote, qLote, dFab and dVal, which rastro has too; the
    // selected group decides which list they go to.
    for (int k = 1; c.grupo(3, QStringLiteral("med"), k); ++k) {
        TmedCollectionItem& m = p.med.New();
        m.cProdANVISA = c.texto(QStringLiteral("cProdANVISA"));
        m.xMotivoIsencao = c.texto(QStringLiteral("xMotivoIsencao"));
        m.nLote = c.texto(QStringLiteral("nLote"));
        m.qLote = c.decimal(QStringLiteral("qLote"));
        m.dFab = c.data(QStringLiteral("dFab"));
        m.dVal = c.data(QStringLiteral("dVal"));
        m.vPMC = c.decimal(QStringLiteral("vPMC"));
    }
    p.arma.Clear();
    for (int k = 1; c.grupo(3, QStringLiteral("arma"), k); ++k) {
        TarmaCollectionItem& a = p.arma.New();
        a.tpArma = c.codigo(QStringLiteral("tpArma"), StrTotpArma);
        a.nSerie = c.texto(QStringLiteral("nSerie"));
        a.nCano = c.texto(QStringLiteral("nCano"));
        a.descr = c.texto(QStringLiteral("descr"));
    }
    // Fuel data is handed over with comb as the current group, and lerComb looks for its inner
    // groups one level deeper.
    if (c.grupo(3, QStringLiteral("comb")))
        lerComb(c, p.comb);
}

// Expects comb to be the current group. Its simple fields are read first, then the groups at level
// 4, each of them optional.
void TNFeR::lerComb(const CamposLeitor& c, TComb& comb)
{
    comb.cProdANP = c.inteiro(QStringLiteral("cProdANP"));
    comb.pMixGN = c.decimal(QStringLiteral("pMixGN"));
    comb.descANP = c.texto(QStringLiteral("descANP"));
    comb.pGLP = c.decimal(QStringLiteral("pGLP"));
    comb.pGNn = c.decimal(QStringLiteral("pGNn"));
    comb.pGNi = c.decimal(QStringLiteral("pGNi"));
    comb.vPart = c.decimal(QStringLiteral("vPart"));
    comb.CODIF = c.texto(QStringLiteral("CODIF"));
    comb.qTemp = c.decimal(QStringLiteral("qTemp"));
    comb.UFCons = c.texto(QStringLiteral("UFCons"));
    // Names match without regard to case: at this level the consumption state found is the fuel's own.
    comb.ICMSCons.UFCons = comb.UFCons;
    comb.pBio = c.decimal(QStringLiteral("pBio"));
    if (c.grupo(4, QStringLiteral("CIDE"))) {
        comb.CIDE.qBCProd = c.decimal(QStringLiteral("qBCProd"));
        comb.CIDE.vAliqProd = c.decimal(QStringLiteral("vAliqProd"));
        comb.CIDE.vCIDE = c.decimal(QStringLiteral("vCIDE"));
    }
    if (c.grupo(4, QStringLiteral("encerrante"))) {
        comb.encerrante.nBico = c.inteiro(QStringLiteral("nBico"));
        comb.encerrante.nBomba = c.inteiro(QStringLiteral("nBomba"));
        comb.encerrante.nTanque = c.inteiro(QStringLiteral("nTanque"));
        comb.encerrante.vEncIni = c.decimal(QStringLiteral("vEncIni"));
        comb.encerrante.vEncFin = c.decimal(QStringLiteral("vEncFin"));
    }
    comb.origComb.Clear();
    // Origins repeat, one entry for each origComb, and the list is cleared first like the others
    // of the product.
    for (int k = 1; c.grupo(4, QStringLiteral("origComb"), k); ++k) {
        TorigCombCollectionItem& o = comb.origComb.New();
        o.indImport = c.codigo(QStringLiteral("indImport"), StrToindImport);
        o.cUFOrig = c.inteiro(QStringLiteral("cUFOrig"));
        o.pOrig = c.decimal(QStringLiteral("pOrig"));
    }
    // ICMSComb, ICMSInter and ICMSCons are tested one by one, so a document may bring any mix of
    // them.
    if (c.grupo(4, QStringLiteral("ICMSComb"))) {
        comb.ICMSComb.vBCICMS = c.decimal(QStringLiteral("vBCICMS"));
        comb.ICMSComb.vICMS = c.decimal(QStringLiteral("vICMS"));
        comb.ICMSComb.vBCICMSST = c.decimal(QStringLiteral("vBCICMSST"));
        comb.ICMSComb.vICMSST = c.decimal(QStringLiteral("vICMSST"));
    }
    if (c.grupo(4, QStringLiteral("ICMSInter"))) {
        comb.ICMSInter.vBCICMSSTDest = c.decimal(QStringLiteral("vBCICMSSTDest"));
        comb.ICMSInter.vICMSSTDest = c.decimal(QStringLiteral("vICMSSTDest"));
    }
    if (c.grupo(4, QStringLiteral("ICMSCons"))) {
        comb.ICMSCons.vBCICMSSTCons = c.decimal(QStringLiteral("vBCICMSSTCons"));
        comb.ICMSCons.vICMSSTCons = c.decimal(QStringLiteral("vICMSSTCons"));
        // Replaces the state copied from comb.UFCons above. Without an ICMSCons group the copy
        // stays.
        comb.ICMSCons.UFCons = c.texto(QStringLiteral("UFCons"));
    }
}

// The taxes are independent groups at level 3 inside imposto, and an absent one leaves its part of
// the model as a new item has it. lerICMS selects only at level 4, so the searches after it still
// start from imposto.
void TNFeR::lerImposto(const CamposLeitor& c, TDetCollectionItem& det)
{
    TImposto& imp = det.Imposto;
    if (!c.grupo(2, QStringLiteral("imposto")))
        return;
    // Stands directly in imposto, so it is read before the first tax group is selected.
    imp.vTotTrib = c.decimal(QStringLiteral("vTotTrib"));
    if (c.grupo(3, QStringLiteral("ICMS")))
        lerICMS(c, imp.ICMS);
    if (c.grupo(3, QStringLiteral("ICMSUFDest"))) {
        TICMSUFDest& d = imp.ICMSUFDest;
        d.vBCUFDest = c.decimal(QStringLiteral("vBCUFDest"));
        d.vBCFCPUFDest = c.decimal(QStringLiteral("vBCFCPUFDest"));
        d.pFCPUFDest = c.decimal(QStringLiteral("pFCPUFDest"));
        d.pICMSUFDest = c.decimal(QStringLiteral("pICMSUFDest"));
        d.pICMSInter = c.decimal(QStringLiteral("pICMSInter"));
        d.pICMSInterPart = c.decimal(QStringLiteral("pICMSInterPart"));
        d.vFCPUFDest = c.decimal(QStringLiteral("vFCPUFDest"));
        d.vICMSUFDest = c.decimal(QStringLiteral("vICMSUFDest"));
        d.vICMSUFRemet = c.decimal(QStringLiteral("vICMSUFRemet"));
    }
    if (c.grupo(3, QStringLiteral("IPI"))) {
        TIPI& ipi = imp.IPI;
        // Until a CST is found: entry documents 53, exit documents 03.
        ipi.CST = NFe.Ide.tpNF == TdfxTpNF::tnEntrada ? TdfxCSTIPI::ipi53 : TdfxCSTIPI::ipi03;
        // These fields are sought in the whole IPI group, so the values inside IPITrib are found
        // without selecting it.
        ipi.clEnq = c.texto(QStringLiteral("clEnq"));
        ipi.CNPJProd = c.texto(QStringLiteral("CNPJProd"));
        ipi.cSelo = c.texto(QStringLiteral("cSelo"));
        ipi.qSelo = c.inteiro(QStringLiteral("qSelo"));
        ipi.cEnq = c.texto(QStringLiteral("cEnq"));
        ipi.vBC = c.decimal(QStringLiteral("vBC"));
        ipi.qUnid = c.decimal(QStringLiteral("qUnid"));
        ipi.vUnid = c.decimal(QStringLiteral("vUnid"));
        ipi.pIPI = c.decimal(QStringLiteral("pIPI"));
        ipi.vIPI = c.decimal(QStringLiteral("vIPI"));
        // The CST is looked for in IPITrib first and, only if that is absent, in IPINT; the one
        // found becomes the current group for the read. With neither, the default stays: an entry
        // document ends with ipi53.
        if (c.grupo(4, QStringLiteral("IPITrib")) || c.grupo(4, QStringLiteral("IPINT")))
            ipi.CST = c.codigo(QStringLiteral("CST"), StrToCSTIPI);
    }
    if (c.grupo(3, QStringLiteral("II"))) {
        imp.II.vBC = c.decimal(QStringLiteral("vBC"));
        imp.II.vDespAdu = c.decimal(QStringLiteral("vDespAdu"));
        imp.II.vII = c.decimal(QStringLiteral("vII"));
        imp.II.vIOF = c.decimal(QStringLiteral("vIOF"));
    }
    // No inner group is selected: the CST is found whatever the name of the group that holds it.
    // Both ways of charging are read without a choice by CST, the percentage with vBC and pPIS,
    // the quantity with qBCProd and vAliqProd.
    if (c.grupo(3, QStringLiteral("PIS"))) {
        imp.PIS.CST = c.codigo(QStringLiteral("CST"), StrToCSTPIS);
        imp.PIS.vBC = c.decimal(QStringLiteral("vBC"));
        imp.PIS.pPIS = c.decimal(QStringLiteral("pPIS"));
        imp.PIS.vPIS = c.decimal(QStringLiteral("vPIS"));
        imp.PIS.qBCProd = c.decimal(QStringLiteral("qBCProd"));
        imp.PIS.vAliqProd = c.decimal(QStringLiteral("vAliqProd"));
    }
    // A group of its own beside PIS, with the same value tags but no CST. indSomaPISST is read
    // here only.
    if (c.grupo(3, QStringLiteral("PISST"))) {
        imp.PISST.vBC = c.decimal(QStringLiteral("vBC"));
        imp.PISST.pPIS = c.decimal(QStringLiteral("pPIS"));
        imp.PISST.qBCProd = c.decimal(QStringLiteral("qBCProd"));
        imp.PISST.vAliqProd = c.decimal(QStringLiteral("vAliqProd"));
        imp.PISST.vPIS = c.decimal(QStringLiteral("vPIS"));
        imp.PISST.indSomaPISST = c.codigo(QStringLiteral("indSomaPISST"), StrToindSomaPISST);
    }
    // Follows the same pattern as PIS, with its own conversion for the CST.
    if (c.grupo(3, QStringLiteral("COFINS"))) {
        imp.COFINS.CST = c.codigo(QStringLiteral("CST"), StrToCSTCOFINS);
        imp.COFINS.vBC = c.decimal(QStringLiteral("vBC"));
        imp.COFINS.pCOFINS = c.decimal(QStringLiteral("pCOFINS"));
        imp.COFINS.vCOFINS = c.decimal(QStringLiteral("vCOFINS"));
        imp.COFINS.qBCProd = c.decimal(QStringLiteral("qBCProd"));
        imp.COFINS.vAliqProd = c.decimal(QStringLiteral("vAliqProd"));
    }
    if (c.grupo(3, QStringLiteral("COFINSST"))) {
        imp.COFINSST.vBC = c.decimal(QStringLiteral("vBC"));
        imp.COFINSST.pCOFINS = c.decimal(QStringLiteral("pCOFINS"));
        imp.COFINSST.qBCProd = c.decimal(QStringLiteral("qBCProd"));
        imp.COFINSST.vAliqProd = c.decimal(QStringLiteral("vAliqProd"));
        imp.COFINSST.vCOFINS = c.decimal(QStringLiteral("vCOFINS"));
        imp.COFINSST.indSomaCOFINSST = c.codigo(QStringLiteral("indSomaCOFINSST"), StrToindSomaCOFINSST);
    }
    // cMunFG is read with c.inteiro here, without the integer check that lerTransp makes on the
    // tag of the same name.
    if (c.grupo(3, QStringLiteral("ISSQN"))) {
        TISSQN& s = imp.ISSQN;
        s.vBC = c.decimal(QStringLiteral("vBC"));
        s.vAliq = c.decimal(QStringLiteral("vAliq"));
        s.vISSQN = c.decimal(QStringLiteral("vISSQN"));
        s.cMunFG = c.inteiro(QStringLiteral("cMunFG"));
        s.cListServ = c.texto(QStringLiteral("cListServ"));
        s.cSitTrib = c.codigo(QStringLiteral("cSitTrib"), StrToISSQNcSitTrib);
        s.vDeducao = c.decimal(QStringLiteral("vDeducao"));
        s.vOutro = c.decimal(QStringLiteral("vOutro"));
        s.vDescIncond = c.decimal(QStringLiteral("vDescIncond"));
        s.vDescCond = c.decimal(QStringLiteral("vDescCond"));
        s.vISSRet = c.decimal(QStringLiteral("vISSRet"));
        s.indISS = c.codigo(QStringLiteral("indISS"), StrToindISS);
        s.cServico = c.texto(QStringLiteral("cServico"));
        s.cMun = c.inteiro(QStringLiteral("cMun"));
        s.cPais = c.inteiro(QStringLiteral("cPais"));
        s.nProcesso = c.texto(QStringLiteral("nProcesso"));
        s.indIncentivo = c.codigo(QStringLiteral("indIncentivo"), StrToindIncentivo);
    }
}

void TNFeR::lerICMS(const CamposLeitor& c, TICMS& i)
{
    // Whatever inner group holds them: the codes decide the situation, not the group's name.
    i.orig = c.codigo(QStringLiteral("orig"), StrToOrig);
    // CST and CSOSN are both read, whichever of the two the document uses. The CST found here is
    // the starting point for the group tests at the end of the method.
    i.CST = c.codigo(QStringLiteral("CST"), StrToCSTICMS);
    i.CSOSN = c.codigo(QStringLiteral("CSOSN"), StrToCSOSNIcms);
    i.modBC = c.codigo(QStringLiteral("modBC"), StrToModBC);
    i.modBCST = c.codigo(QStringLiteral("modBCST"), StrToModBCST);
    i.motDesICMS = c.codigo(QStringLiteral("motDesICMS"), StrToMotDesICMS);
    // Uses the same code table as motDesICMS.
    i.motDesICMSST = c.codigo(QStringLiteral("motDesICMSST"), StrToMotDesICMS);
    i.UFST = c.texto(QStringLiteral("UFST"));
    i.cBenefRBC = c.texto(QStringLiteral("cBenefRBC"));
    // Only the text "1" counts as yes. Any other text, "0" and an absent tag included, becomes
    // iddNaoInformado.
    i.indDeduzDeson = c.texto(QStringLiteral("indDeduzDeson")) == QLatin1String("1")
        ? TdfxIndDeduzDeson::iddSim
        : TdfxIndDeduzDeson::iddNaoInformado;
    // Ties a tag to the decimal member it fills, as lerTotal does for the totals.
    struct Valor {
        const char* tag;
        TDec4 TICMS::*campo;
    };
    // One row for each decimal of the ICMS group. The rows cover all the situations together, so a
    // new field needs a row here and no branch by CST. Tag and member have to be matched by hand.
    static const Valor kValores[] = { { "pRedBC", &TICMS::pRedBC }, { "vBC", &TICMS::vBC }, { "pICMS", &TICMS::pICMS },
        { "vICMSOp", &TICMS::vICMSOp }, { "pDif", &TICMS::pDif }, { "vICMSDif", &TICMS::vICMSDif },
        { "vICMS", &TICMS::vICMS }, { "vBCFCP", &TICMS::vBCFCP }, { "pFCP", &TICMS::pFCP }, { "vFCP", &TICMS::vFCP },
        { "pFCPDif", &TICMS::pFCPDif }, { "vFCPDif", &TICMS::vFCPDif }, { "vFCPEfet", &TICMS::vFCPEfet },
        { "pMVAST", &TICMS::pMVAST }, { "pRedBCST", &TICMS::pRedBCST }, { "vBCST", &TICMS::vBCST },
        { "pICMSST", &TICMS::pICMSST }, { "vICMSST", &TICMS::vICMSST }, { "vBCFCPST", &TICMS::vBCFCPST },
        { "pFCPST", &TICMS::pFCPST }, { "vFCPST", &TICMS::vFCPST }, { "pBCOp", &TICMS::pBCOp },
        { "vBCSTRet", &TICMS::vBCSTRet }, { "pST", &TICMS::pST }, { "vICMSSubstituto", &TICMS::vICMSSubstituto },
        { "vICMSSTRet", &TICMS::vICMSSTRet }, { "vBCFCPSTRet", &TICMS::vBCFCPSTRet },
        { "pFCPSTRet", &TICMS::pFCPSTRet }, { "vFCPSTRet", &TICMS::vFCPSTRet }, { "vBCSTDest", &TICMS::vBCSTDest },
        { "vICMSSTDest", &TICMS::vICMSSTDest }, { "pRedBCEfet", &TICMS::pRedBCEfet }, { "vBCEfet", &TICMS::vBCEfet },
        { "pICMSEfet", &TICMS::pICMSEfet }, { "vICMSEfet", &TICMS::vICMSEfet }, { "vICMSDeson", &TICMS::vICMSDeson },
        { "vICMSSTDeson", &TICMS::vICMSSTDeson }, { "pCredSN", &TICMS::pCredSN },
        { "vCredICMSSN", &TICMS::vCredICMSSN }, { "qBCMono", &TICMS::qBCMono }, { "adRemICMS", &TICMS::adRemICMS },
        { "vICMSMono", &TICMS::vICMSMono }, { "vICMSMonoOp", &TICMS::vICMSMonoOp },
        { "vICMSMonoDif", &TICMS::vICMSMonoDif }, { "qBCMonoReten", &TICMS::qBCMonoReten },
        { "adRemICMSReten", &TICMS::adRemICMSReten }, { "vICMSMonoReten", &TICMS::vICMSMonoReten },
        { "pRedAdRem", &TICMS::pRedAdRem }, { "qBCMonoRet", &TICMS::qBCMonoRet },
        { "adRemICMSRet", &TICMS::adRemICMSRet }, { "vICMSMonoRet", &TICMS::vICMSMonoRet } };
    // The whole table is read for every item; for the row of "pICMSST" the value goes to
    // i.pICMSST.
    for (const Valor& v : kValores)
        i.*v.campo = c.decimal(QLatin1String(v.tag));
    // Depends on the loop above having filled pRedAdRem. With a reduction of zero the reason is
    // not looked up and motRedAdRem stays as it was.
    if (!i.pRedAdRem.isZero())
        i.motRedAdRem = c.codigo(QStringLiteral("motRedAdRem"), StrTomotRedAdRem);
    // The partition and the passed-on ST are told by their groups; before 4.00 the passed-on ST of CST 60
    // travels in ICMS60 and is told by its destination values, which only it carries.
    const bool repasseAntigo = m_versao < 4 && Leitor.Grupo().contains(QLatin1String("<vBCSTDest>"));
    // repasseAntigo is worked out before this line because c.grupo changes what Leitor.Grupo()
    // returns. Inside ICMSPart, CST 10 becomes cstPart10 and CST 90 becomes cstPart90; any other
    // CST stays as read.
    if (c.grupo(4, QStringLiteral("ICMSPart"))) {
        if (i.CST == TdfxCSTICMS::cst10)
            i.CST = TdfxCSTICMS::cstPart10;
        else if (i.CST == TdfxCSTICMS::cst90)
            i.CST = TdfxCSTICMS::cstPart90;
    } else if (c.grupo(4, QStringLiteral("ICMSST"))) {
        // The same step for the passed-on ST: CST 41 becomes cstRep41 and CST 60 becomes cstRep60.
        if (i.CST == TdfxCSTICMS::cst41)
            i.CST = TdfxCSTICMS::cstRep41;
        else if (i.CST == TdfxCSTICMS::cst60)
            i.CST = TdfxCSTICMS::cstRep60;
    } else if (repasseAntigo && i.CST == TdfxCSTICMS::cst60) {
        // Reached when neither ICMSPart nor ICMSST is present. A version 3.10 item with CST 60 and
        // a vBCSTDest tag becomes cstRep60, while the same item without that tag keeps cst60.
        i.CST = TdfxCSTICMS::cstRep60;
    }
}

} // namespace pellurix::dfe::nfe
