/*
 * Reads what follows the items into the NFe model, from the totals to the authorization protocol.
 * The methods select groups through the shared Leitor, which must hold the whole document again
 * after the items. A search at level 2 or 3 works inside the group selected one level above, so
 * sibling groups can be tested one after another, and repeated groups are walked by number from 1
 * until none is found. An absent group is skipped without error, but two numbers, cMunFG of
 * retTransp and dia of forDia, raise an exception when they are not integers.
 */
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/nfe/leitura/CamposLeitor.h"
#include "dfe/nfe/leitura/NFeR.h"
#include "shared/texto/Texto.h"

// The groups after the items: totals, transport, billing, payment, closing groups, signature, protocol.
namespace pellurix::dfe::nfe {

// The three inner groups are independent: each is sought at level 2 inside total, and a missing
// one does not stop the next.
void TNFeR::lerTotal(const CamposLeitor& c)
{
    if (!c.grupo(1, QStringLiteral("total")))
        return;
    TTotal& t = NFe.Total;
    if (c.grupo(2, QStringLiteral("ICMSTot"))) {
        // Pairs a tag with the member that receives it, so one loop can fill the whole group.
        struct Valor {
            const char* tag;
            TDec4 TICMSTot::*campo;
        };
        // A new total needs one more row here. Nothing checks that tag and member belong together,
        // so a row with mismatched names would compile and put the value in the wrong field.
        static const Valor kValores[] = { { "vBC", &TICMSTot::vBC }, { "vICMS", &TICMSTot::vICMS },
            { "vICMSDeson", &TICMSTot::vICMSDeson }, { "vFCPUFDest", &TICMSTot::vFCPUFDest },
            { "vICMSUFDest", &TICMSTot::vICMSUFDest }, { "vICMSUFRemet", &TICMSTot::vICMSUFRemet },
            { "vFCP", &TICMSTot::vFCP }, { "vBCST", &TICMSTot::vBCST }, { "vST", &TICMSTot::vST },
            { "vFCPST", &TICMSTot::vFCPST }, { "vFCPSTRet", &TICMSTot::vFCPSTRet }, { "qBCMono", &TICMSTot::qBCMono },
            { "vICMSMono", &TICMSTot::vICMSMono }, { "qBCMonoReten", &TICMSTot::qBCMonoReten },
            { "vICMSMonoReten", &TICMSTot::vICMSMonoReten }, { "qBCMonoRet", &TICMSTot::qBCMonoRet },
            { "vICMSMonoRet", &TICMSTot::vICMSMonoRet }, { "vProd", &TICMSTot::vProd }, { "vFrete", &TICMSTot::vFrete },
            { "vSeg", &TICMSTot::vSeg }, { "vDesc", &TICMSTot::vDesc }, { "vII", &TICMSTot::vII },
            { "vIPI", &TICMSTot::vIPI }, { "vIPIDevol", &TICMSTot::vIPIDevol }, { "vPIS", &TICMSTot::vPIS },
            { "vCOFINS", &TICMSTot::vCOFINS }, { "vOutro", &TICMSTot::vOutro }, { "vNF", &TICMSTot::vNF },
            { "vTotTrib", &TICMSTot::vTotTrib } };
        // For the row of "vNF" this assigns the decimal read from that tag to t.ICMSTot.vNF. The
        // assignment also happens for a tag that is not in the group.
        for (const Valor& v : kValores)
            t.ICMSTot.*v.campo = c.decimal(QLatin1String(v.tag));
    }
    // vBC, vPIS and vCOFINS are names ICMSTot has too; selecting ISSQNtot first keeps the service
    // totals apart from the goods totals.
    if (c.grupo(2, QStringLiteral("ISSQNtot"))) {
        TISSQNtot& s = t.ISSQNtot;
        s.vServ = c.decimal(QStringLiteral("vServ"));
        s.vBC = c.decimal(QStringLiteral("vBC"));
        s.vISS = c.decimal(QStringLiteral("vISS"));
        s.vPIS = c.decimal(QStringLiteral("vPIS"));
        s.vCOFINS = c.decimal(QStringLiteral("vCOFINS"));
        if (m_versao >= 3) {
            s.dCompet = c.data(QStringLiteral("dCompet"));
            s.vDeducao = c.decimal(QStringLiteral("vDeducao"));
            s.vOutro = c.decimal(QStringLiteral("vOutro"));
            s.vDescIncond = c.decimal(QStringLiteral("vDescIncond"));
            s.vDescCond = c.decimal(QStringLiteral("vDescCond"));
            s.vISSRet = c.decimal(QStringLiteral("vISSRet"));
            const QString regime = c.texto(QStringLiteral("cRegTrib"));
            bool ok = false;
            // A missing cRegTrib is converted as code "0" instead of as an empty text.
            s.cRegTrib = StrToRegTribISSQN(ok, regime.isEmpty() ? QStringLiteral("0") : regime);
        }
    }
    if (c.grupo(2, QStringLiteral("retTrib"))) {
        TretTrib& r = t.retTrib;
        r.vRetPIS = c.decimal(QStringLiteral("vRetPIS"));
        r.vRetCOFINS = c.decimal(QStringLiteral("vRetCOFINS"));
        r.vRetCSLL = c.decimal(QStringLiteral("vRetCSLL"));
        r.vBCIRRF = c.decimal(QStringLiteral("vBCIRRF"));
        r.vIRRF = c.decimal(QStringLiteral("vIRRF"));
        r.vBCRetPrev = c.decimal(QStringLiteral("vBCRetPrev"));
        r.vRetPrev = c.decimal(QStringLiteral("vRetPrev"));
    }
}

void TNFeR::lerTransp(const CamposLeitor& c)
{
    if (!c.grupo(1, QStringLiteral("transp")))
        return;
    TTransp& t = NFe.Transp;
    t.modFrete = c.codigo(QStringLiteral("modFrete"), StrToModFrete);
    // vagao and balsa are read while transp itself is the current group, before any inner group is
    // selected.
    t.vagao = c.texto(QStringLiteral("vagao"));
    t.balsa = c.texto(QStringLiteral("balsa"));
    if (c.grupo(2, QStringLiteral("transporta"))) {
        t.Transporta.CNPJCPF = c.cnpjCpf();
        t.Transporta.xNome = c.texto(QStringLiteral("xNome"));
        t.Transporta.IE = c.texto(QStringLiteral("IE"));
        t.Transporta.xEnder = c.texto(QStringLiteral("xEnder"));
        t.Transporta.xMun = c.texto(QStringLiteral("xMun"));
        t.Transporta.UF = c.texto(QStringLiteral("UF"));
    }
    if (c.grupo(2, QStringLiteral("retTransp"))) {
        t.retTransp.vServ = c.decimal(QStringLiteral("vServ"));
        t.retTransp.vBCRet = c.decimal(QStringLiteral("vBCRet"));
        t.retTransp.pICMSRet = c.decimal(QStringLiteral("pICMSRet"));
        t.retTransp.vICMSRet = c.decimal(QStringLiteral("vICMSRet"));
        t.retTransp.CFOP = c.texto(QStringLiteral("CFOP"));
        const QString municipio = c.texto(QStringLiteral("cMunFG"));
        bool ok = false;
        // Stricter than c.inteiro: once retTransp is present, its cMunFG must be an integer. A
        // missing tag gives an empty text, which toInt refuses, so it raises the exception as
        // well.
        t.retTransp.cMunFG = municipio.toInt(&ok);
        if (!ok)
            throw EDfxDFeException(QStringLiteral("'%1' não é um valor inteiro válido (tag <cMunFG>)").arg(municipio));
    }
    if (c.grupo(2, QStringLiteral("veicTransp"))) {
        t.veicTransp.placa = c.texto(QStringLiteral("placa"));
        t.veicTransp.UF = c.texto(QStringLiteral("UF"));
        t.veicTransp.RNTC = c.texto(QStringLiteral("RNTC"));
    }
    // Emptied before filling, so that reading into the same model again does not double the list.
    t.Reboque.Clear();
    for (int k = 1; c.grupo(2, QStringLiteral("reboque"), k); ++k) {
        TreboqueCollectionItem& r = t.Reboque.New();
        r.placa = c.texto(QStringLiteral("placa"));
        r.UF = c.texto(QStringLiteral("UF"));
        r.RNTC = c.texto(QStringLiteral("RNTC"));
    }
    t.Vol.Clear();
    for (int k = 1; c.grupo(2, QStringLiteral("vol"), k); ++k) {
        TVolCollectionItem& v = t.Vol.New();
        v.qVol = c.inteiro(QStringLiteral("qVol"));
        v.esp = c.texto(QStringLiteral("esp"));
        v.marca = c.texto(QStringLiteral("marca"));
        v.nVol = c.texto(QStringLiteral("nVol"));
        v.pesoL = c.decimal(QStringLiteral("pesoL"));
        v.pesoB = c.decimal(QStringLiteral("pesoB"));
        // Seals are sought at level 3, inside the current vol, and are counted afresh for each
        // volume. With two lacres in the second vol, l stops at 3 and the outer loop goes on to
        // the third vol, its level 2 search undisturbed. Lacres needs no Clear, as v is a new
        // entry.
        for (int l = 1; c.grupo(3, QStringLiteral("lacres"), l); ++l)
            v.Lacres.New().nLacre = c.texto(QStringLiteral("nLacre"));
    }
}

void TNFeR::lerCobr(const CamposLeitor& c)
{
    if (!c.grupo(1, QStringLiteral("cobr")))
        return;
    TCobr& cobr = NFe.Cobr;
    // cobr only serves as the test that billing exists. fat and dup are both sought at level 1, so
    // selecting fat does not get in the way of dup. Moving dup alone to level 2 would make it be
    // sought inside the group last selected at level 1, which may be fat.
    if (c.grupo(1, QStringLiteral("fat"))) {
        cobr.Fat.nFat = c.texto(QStringLiteral("nFat"));
        cobr.Fat.vOrig = c.decimal(QStringLiteral("vOrig"));
        cobr.Fat.vDesc = c.decimal(QStringLiteral("vDesc"));
        cobr.Fat.vLiq = c.decimal(QStringLiteral("vLiq"));
    }
    cobr.Dup.Clear();
    for (int k = 1; c.grupo(1, QStringLiteral("dup"), k); ++k) {
        TDupCollectionItem& d = cobr.Dup.New();
        d.nDup = c.texto(QStringLiteral("nDup"));
        d.dVenc = c.data(QStringLiteral("dVenc"));
        d.vDup = c.decimal(QStringLiteral("vDup"));
    }
}

void TNFeR::lerPag(const CamposLeitor& c)
{
    // Payments are read from version 3 on; below it the method leaves before clearing the list.
    if (m_versao < 3)
        return;
    // One payment has the same fields in both layouts and differs only in depth. nivelCard is the
    // level just below the group that holds the payment: 2 when that is pag, 3 when it is detPag.
    const auto pagamento = [&c](TpagCollectionItem& p, int nivelCard) {
        p.indPag = c.codigo(QStringLiteral("indPag"), StrToIndpag);
        p.tPag = c.codigo(QStringLiteral("tPag"), StrToFormaPagamento);
        p.xPag = c.texto(QStringLiteral("xPag"));
        p.vPag = c.decimal(QStringLiteral("vPag"));
        p.dPag = c.data(QStringLiteral("dPag"));
        p.CNPJPag = c.texto(QStringLiteral("CNPJPag"));
        p.UFPag = c.texto(QStringLiteral("UFPag"));
        // card is selected last, because the payment's own fields must be read while its group is
        // still the current one.
        if (c.grupo(nivelCard, QStringLiteral("card"))) {
            p.tpIntegra = c.codigo(QStringLiteral("tpIntegra"), StrTotpIntegra);
            p.CNPJ = c.texto(QStringLiteral("CNPJ"));
            p.tBand = c.codigo(QStringLiteral("tBand"), StrToBandeiraCartao);
            p.cAut = c.texto(QStringLiteral("cAut"));
            p.CNPJReceb = c.texto(QStringLiteral("CNPJReceb"));
            p.idTermPag = c.texto(QStringLiteral("idTermPag"));
        }
    };
    NFe.pag.Clear();
    // In version 3 the pag group itself repeats, one for each payment. From version 4 there is a
    // single pag, with a detPag for each payment inside it.
    if (m_versao < 4) {
        for (int k = 1; c.grupo(1, QStringLiteral("pag"), k); ++k)
            pagamento(NFe.pag.New(), 2);
        return;
    }
    if (!c.grupo(1, QStringLiteral("pag")))
        return;
    // The change belongs to pag as a whole, so it is read before the first detPag becomes the
    // current group.
    NFe.pag.vTroco = c.decimal(QStringLiteral("vTroco"));
    for (int k = 1; c.grupo(2, QStringLiteral("detPag"), k); ++k)
        pagamento(NFe.pag.New(), 3);
}

void TNFeR::lerInfAdic(const CamposLeitor& c)
{
    // infIntermed stands beside infAdic, not inside it, and is read first because a missing
    // infAdic ends the method.
    if (c.grupo(1, QStringLiteral("infIntermed"))) {
        NFe.infIntermed.CNPJ = c.texto(QStringLiteral("CNPJ"));
        NFe.infIntermed.idCadIntTran = c.texto(QStringLiteral("idCadIntTran"));
    }
    if (!c.grupo(1, QStringLiteral("infAdic")))
        return;
    TInfAdic& a = NFe.InfAdic;
    a.infAdFisco = c.texto(QStringLiteral("infAdFisco"));
    a.infCpl = c.texto(QStringLiteral("infCpl"));
    // Shared by obsCont and obsFisco, which have the same shape: xCampo is an attribute of the
    // opening tag, xTexto a tag inside it.
    const auto observacoes = [&c](const QString& tag, TobsContCollection& lista) {
        lista.Clear();
        for (int k = 1; c.grupo(2, tag, k); ++k) {
            TobsContCollectionItem& o = lista.New();
            o.xCampo = c.atributo(QStringLiteral("xCampo="));
            o.xTexto = c.texto(QStringLiteral("xTexto"));
        }
    };
    observacoes(QStringLiteral("obsCont"), a.obsCont);
    observacoes(QStringLiteral("obsFisco"), a.obsFisco);
    a.procRef.Clear();
    // Again sought at level 2, inside infAdic, whatever observation was selected last.
    for (int k = 1; c.grupo(2, QStringLiteral("procRef"), k); ++k) {
        TprocRefCollectionItem& p = a.procRef.New();
        p.nProc = c.texto(QStringLiteral("nProc"));
        p.indProc = c.codigo(QStringLiteral("indProc"), StrToIndProc);
        p.tpAto = c.codigo(QStringLiteral("tpAto"), StrTotpAto);
    }
}

// Also reads exporta and compra, which do not depend on cana. They come first because the method
// returns when there is no cana group.
void TNFeR::lerCana(const CamposLeitor& c)
{
    if (c.grupo(1, QStringLiteral("exporta"))) {
        TExporta& e = NFe.exporta;
        e.UFEmbarq = c.texto(QStringLiteral("UFEmbarq"));
        e.xLocEmbarq = c.texto(QStringLiteral("xLocEmbarq"));
        e.UFSaidaPais = c.texto(QStringLiteral("UFSaidaPais"));
        e.xLocExporta = c.texto(QStringLiteral("xLocExporta"));
        e.xLocDespacho = c.texto(QStringLiteral("xLocDespacho"));
    }
    if (c.grupo(1, QStringLiteral("compra"))) {
        NFe.compra.xNEmp = c.texto(QStringLiteral("xNEmp"));
        NFe.compra.xPed = c.texto(QStringLiteral("xPed"));
        NFe.compra.xCont = c.texto(QStringLiteral("xCont"));
    }
    if (!c.grupo(1, QStringLiteral("cana")))
        return;
    TCana& cana = NFe.cana;
    cana.safra = c.texto(QStringLiteral("safra"));
    cana.ref = c.texto(QStringLiteral("ref"));
    cana.qTotMes = c.decimal(QStringLiteral("qTotMes"));
    cana.qTotAnt = c.decimal(QStringLiteral("qTotAnt"));
    cana.qTotGer = c.decimal(QStringLiteral("qTotGer"));
    cana.vFor = c.decimal(QStringLiteral("vFor"));
    cana.vTotDed = c.decimal(QStringLiteral("vTotDed"));
    cana.vLiqFor = c.decimal(QStringLiteral("vLiqFor"));
    cana.forDia.Clear();
    for (int k = 1; c.grupo(2, QStringLiteral("forDia"), k); ++k) {
        TForDiaCollectionItem& f = cana.forDia.New();
        const QString dia = c.atributo(QStringLiteral("dia="));
        bool ok = false;
        // The day is an attribute, as in dia="5", which gives 5. A missing or non-numeric day
        // raises the exception instead of being stored as 0.
        f.dia = dia.toInt(&ok);
        if (!ok)
            throw EDfxDFeException(QStringLiteral("'%1' não é um valor inteiro válido (atributo dia)").arg(dia));
        f.qtde = c.decimal(QStringLiteral("qtde"));
    }
    cana.deduc.Clear();
    for (int k = 1; c.grupo(2, QStringLiteral("deduc"), k); ++k) {
        TDeducCollectionItem& d = cana.deduc.New();
        d.xDed = c.texto(QStringLiteral("xDed"));
        d.vDed = c.decimal(QStringLiteral("vDed"));
    }
}

void TNFeR::lerFinais(const CamposLeitor& c)
{
    if (c.grupo(1, QStringLiteral("infRespTec"))) {
        TinfRespTec& r = NFe.infRespTec;
        r.CNPJ = c.texto(QStringLiteral("CNPJ"));
        r.xContato = c.texto(QStringLiteral("xContato"));
        r.email = c.texto(QStringLiteral("email"));
        r.fone = c.texto(QStringLiteral("fone"));
        r.idCSRT = c.inteiro(QStringLiteral("idCSRT"));
        r.hashCSRT = c.texto(QStringLiteral("hashCSRT"));
    }
    // The signature lies outside the groups read so far, so the whole document is made the current
    // group again. Without this, its fields would be sought in the group selected last, such as
    // infRespTec.
    Leitor.setGrupo(Leitor.Arquivo);
    NFe.signature.URI = c.atributo(QStringLiteral("Reference URI="));
    NFe.signature.DigestValue = c.texto(QStringLiteral("DigestValue"));
    NFe.signature.SignatureValue = c.texto(QStringLiteral("SignatureValue"));
    NFe.signature.X509Certificate = c.texto(QStringLiteral("X509Certificate"));
    if (c.grupo(1, QStringLiteral("infNFeSupl"))) {
        QString qrCode = c.texto(QStringLiteral("qrCode"));
        // The URL may come wrapped in a CDATA section, whose marks are cut off: 9 characters in
        // front and 3 behind. "<![CDATA[abc]]>" first becomes "abc]]>" and then "abc". The two
        // marks are tested separately, and a text without them stays as it is.
        const qsizetype inicio = qrCode.indexOf(QLatin1String("<![CDATA["));
        if (inicio >= 0)
            qrCode.remove(inicio, 9);
        // The closing mark is sought after the first removal, so its position is right for the
        // shortened text.
        const qsizetype fim = qrCode.indexOf(QLatin1String("]]>"));
        if (fim >= 0)
            qrCode.remove(fim, 3);
        NFe.infNFeSupl.qrCode = qrCode;
        NFe.infNFeSupl.urlChave = c.texto(QStringLiteral("urlChave"));
    }
    // The protocol comes with an nfeProc. For a bare NFe the group is not found and procNFe keeps
    // what the model held. Selecting the group also matters for tpAmb, a tag that ide has too.
    if (c.grupo(1, QStringLiteral("protNFe"))) {
        TProcNFe& p = NFe.procNFe;
        p.tpAmb = c.codigo(QStringLiteral("tpAmb"), StrToTpAmb);
        p.verAplic = c.texto(QStringLiteral("verAplic"));
        p.chNFe = c.texto(QStringLiteral("chNFe"));
        p.dhRecbto = c.dataHora(QStringLiteral("dhRecbto"));
        p.nProt = c.texto(QStringLiteral("nProt"));
        p.digVal = c.texto(QStringLiteral("digVal"));
        p.cStat = c.inteiro(QStringLiteral("cStat"));
        p.xMotivo = c.texto(QStringLiteral("xMotivo"));
        p.cMsg = c.inteiro(QStringLiteral("cMsg"));
        p.xMsg = c.texto(QStringLiteral("xMsg"));
    }
}

} // namespace pellurix::dfe::nfe
