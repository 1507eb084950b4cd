/*
 * Builds the sample NF-e and NFC-e documents that the tests write, sign and inspect. Each builder
 * starts from a common base, adds items with consistent amounts, and then closes the totals by
 * writing the document once and summing the items found in that XML. Items must therefore be
 * complete before the totals are closed, while payments and totals that a sample wants to differ
 * are changed afterwards. A fixed list exposes the builders by position, and small helpers run the
 * writer, sign its XML and search the result.
 */
#include "CatalogoNFe.h"

#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/core/texto/FusoHorario.h"
#include "dfe/nfe/escrita/NFeW.h"
#include "platform/Relogio.h"
#include "testsupport/sefaz/TotaisSefaz.h"

#include <QRegularExpression>
#include <tuple>

namespace pellurix::dfe::nfe::teste {

using dfe::teste::CertificadosTeste;

// Amounts are given as text rather than as floating-point literals, so a value such as 0.1, which
// has no exact binary form, enters as the decimal that was written. The decimal separator is a
// point.
Decimal dec(const char* texto)
{
    return Decimal::fromString(QString::fromLatin1(texto));
}

// Gives a document with identification, issuer and freight mode but without items, totals or
// payments; the callers add those. The model decides two things: 65 takes the NFC-e print layout,
// and only 55 gets a recipient, so an NFC-e starts out anonymous. Emission date and numbers are
// fixed, which keeps the output repeatable.
std::unique_ptr<TNFe> documentoBase(int modelo)
{
    auto nfe = std::make_unique<TNFe>();
    nfe->infNFe.Versao = 4;
    TIde& ide = nfe->Ide;
    ide.cUF = 35;
    ide.cNF = 12345678;
    ide.natOp = QStringLiteral("VENDA DE MERCADORIA");
    ide.mod = modelo;
    ide.serie = 1;
    ide.nNF = 123;
    ide.dEmi = QDateTime(QDate(2024, 5, 2), QTime(10, 15, 30));
    ide.tpNF = TdfxTpNF::tnSaida;
    ide.idDest = TdfxIdDest::doInterna;
    ide.cMunFG = 3550308;
    ide.tpImp = modelo == 65 ? TdfxTipoImpressao::tiNFCe : TdfxTipoImpressao::tiRetrato;
    ide.tpEmis = TdfxTipoEmissao::teNormal;
    ide.tpAmb = TdfxTipoAmbiente::taHomologacao;
    ide.finNFe = TdfxFinalidadeNFe::fnNormal;
    ide.indFinal = TdfxIndFinal::cfConsumidorFinal;
    ide.indPres = TdfxIndPres::pcPresencial;
    ide.procEmi = TdfxProcEmi::peAplicativoContribuinte;
    ide.verProc = QStringLiteral("Pellurix 1.0");

    TEmit& emitente = nfe->Emit;
    // The CNPJ comes from the same class that supplies the certificate file used in assinar.
    emitente.CNPJCPF = QLatin1String(CertificadosTeste::kCnpj);
    emitente.xNome = QStringLiteral("EMPRESA DE TESTE LTDA");
    emitente.xFant = QStringLiteral("LOJA TESTE");
    emitente.EnderEmit.xLgr = QStringLiteral("RUA DAS FLORES");
    emitente.EnderEmit.nro = QStringLiteral("100");
    emitente.EnderEmit.xBairro = QStringLiteral("CENTRO");
    emitente.EnderEmit.cMun = 3550308;
    emitente.EnderEmit.xMun = QStringLiteral("SAO PAULO");
    emitente.EnderEmit.UF = QStringLiteral("SP");
    emitente.EnderEmit.CEP = 1001000;
    emitente.EnderEmit.fone = QStringLiteral("(11) 3333-4444");
    emitente.IE = QStringLiteral("110.042.490.114");
    emitente.CRT = TdfxCRT::crtRegimeNormal;

    if (modelo == 55) {
        TDest& dest = nfe->Dest;
        dest.CNPJCPF = QStringLiteral("33.000.167/0001-01");
        dest.xNome = QStringLiteral("CLIENTE DE TESTE S/A");
        dest.EnderDest.xLgr = QStringLiteral("AVENIDA PAULISTA");
        dest.EnderDest.nro = QStringLiteral("1000");
        dest.EnderDest.xBairro = QStringLiteral("BELA VISTA");
        dest.EnderDest.cMun = 3550308;
        dest.EnderDest.xMun = QStringLiteral("SAO PAULO");
        dest.EnderDest.UF = QStringLiteral("SP");
        dest.EnderDest.CEP = 1310100;
        dest.indIEDest = TdfxIndIEDest::inNaoContribuinte;
    }
    nfe->Transp.modFrete = TdfxModalidadeFrete::mfSemFrete;
    return nfe;
}

// Adds an item whose figures agree with each other, so that a builder overrides only what its case
// needs: 2 x 10.5 = 21.00, ICMS 18% of 21.00 = 3.78, PIS 1.65% = 0.3465, rounded to 0.35, and
// COFINS 7.6% = 1.596, rounded to 1.60. The returned reference is to the item inside the document,
// so changes through it take effect there.
TDetCollectionItem& novoItem(TNFe& nfe, const QString& descricao)
{
    // Counted before the new item is added, hence the + 1: the first item gets number 1 and
    // product code "001".
    const int n = nfe.Det.Count() + 1;
    TDetCollectionItem& det = nfe.Det.New();
    TProd& p = det.Prod;
    p.nItem = n;
    p.cProd = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    p.xProd = descricao;
    p.NCM = QStringLiteral("22030000");
    p.CFOP = QStringLiteral("5102");
    p.uCom = QStringLiteral("UN");
    p.qCom = dec("2");
    p.vUnCom = dec("10.5");
    p.vProd = dec("21.00");
    p.uTrib = QStringLiteral("UN");
    p.qTrib = dec("2");
    p.vUnTrib = dec("10.5");
    TImposto& imp = det.Imposto;
    imp.vTotTrib = dec("4.20");
    imp.ICMS.orig = TdfxOrig::orig0;
    // CST and CSOSN are both filled, so the same item serves an issuer of the normal regime and
    // one of the Simples Nacional.
    imp.ICMS.CST = TdfxCSTICMS::cst00;
    imp.ICMS.CSOSN = TdfxCSOSN::csosn102;
    imp.ICMS.modBC = TdfxModBC::modBC3;
    imp.ICMS.vBC = dec("21.00");
    imp.ICMS.pICMS = dec("18");
    imp.ICMS.vICMS = dec("3.78");
    imp.PIS.CST = TdfxCSTPIS::pis01;
    imp.PIS.vBC = dec("21.00");
    imp.PIS.pPIS = dec("1.65");
    imp.PIS.vPIS = dec("0.35");
    imp.COFINS.CST = TdfxCSTCOFINS::cof01;
    imp.COFINS.vBC = dec("21.00");
    imp.COFINS.pCOFINS = dec("7.6");
    imp.COFINS.vCOFINS = dec("1.60");
    return det;
}

// Call this once the items are final: an item added or changed later is not in the totals. Because
// the amounts are read from the written XML and not from the fields, a value that is filled in but
// not written for the item's tax code does not count. Totals other than those assigned below keep
// what the builder gave them.
void fecharTotais(TNFe& nfe)
{
    // The totals the authority checks, added up from the items as the writer writes them.
    const bool semPagamento = nfe.pag.isEmpty();
    // Decided before the payment is added and remembered until the end: only a payment created
    // here gets its amount from this method. One set up by the caller keeps its own.
    if (semPagamento) {
        TpagCollectionItem& p = nfe.pag.New();
        p.indPag = TdfxIndPag::ipVista;
        p.tPag = TdfxTPag::fpDinheiro;
    }
    // Writing fills in an item's missing GTIN: the items keep theirs for the writer the test sets up later.
    QList<std::pair<QString, QString>> gtins;
    for (const TDetCollectionItem& d : nfe.Det)
        gtins << std::pair { d.Prod.cEAN, d.Prod.cEANTrib };
    const QMap<QString, Decimal> somas = pellurix::teste::Somas_Itens_NFe(escrever(nfe).xml);
    // Restored by position, which works because the list above was filled in item order and
    // nothing adds or removes items in between.
    for (int i = 0; i < gtins.size(); ++i)
        std::tie(nfe.Det[i].Prod.cEAN, nfe.Det[i].Prod.cEANTrib) = gtins.at(i);
    TICMSTot& t = nfe.Total.ICMSTot;
    // Pairs each XML tag with the field that receives its sum. A tag absent from the sums yields a
    // default Decimal, so a total from an earlier call is overwritten and not left behind.
    for (const auto& [campo, total] : std::initializer_list<std::pair<const char*, TDec4*>> { { "vBC", &t.vBC },
             { "vICMS", &t.vICMS }, { "vBCST", &t.vBCST }, { "vST", &t.vST }, { "vFrete", &t.vFrete },
             { "vSeg", &t.vSeg }, { "vDesc", &t.vDesc }, { "vIPI", &t.vIPI }, { "vProd", &t.vProd },
             { "vPIS", &t.vPIS }, { "vCOFINS", &t.vCOFINS }, { "vOutro", &t.vOutro }, { "vFCP", &t.vFCP },
             { "vFCPST", &t.vFCPST } })
        *total = somas.value(QString::fromLatin1(campo));
    t.vNF = somas.value(QStringLiteral("vNF"));
    // The amount can only be set now, since vNF comes out of the sums.
    if (semPagamento)
        nfe.pag[0].vPag = t.vNF.valor();
}

namespace {
// The QR code of an NFC-e of the current version: link, key, version, environment, token, hash. The key is
// known after a first generation, as in the component; the next ones keep it.
void qrCode(TNFe& nfe)
{
    TNFeW(nfe).GerarXml();
    // The first three characters of the ID are its "NFe" prefix; the link takes only the key that
    // follows.
    nfe.infNFeSupl.qrCode = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=%1|2|2|1|%2")
                                .arg(nfe.infNFe.ID.mid(3), QString(40, QLatin1Char('a')));
    nfe.infNFeSupl.urlChave = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/consulta");
}

// The QR code is left out because other samples build on this one; the list adds it as the last
// step.
std::unique_ptr<TNFe> nfceAnonima()
{
    auto nfe = documentoBase(65);
    nfe->Emit.CRT = TdfxCRT::crtSimplesNacional;
    TDetCollectionItem& d = novoItem(*nfe, QStringLiteral("REFRIGERANTE 2L"));
    // Only the first item gets code 07 for PIS and COFINS; the second keeps the taxed 01 from
    // novoItem, so one document shows both treatments.
    d.Imposto.PIS.CST = TdfxCSTPIS::pis07;
    d.Imposto.COFINS.CST = TdfxCSTCOFINS::cof07;
    novoItem(*nfe, QStringLiteral("PÃO FRANCÊS"));
    fecharTotais(*nfe);
    // Replaces the exact cash amount set by fecharTotais. Two items of 21.00 make 42.00, so 50.00
    // in cash leaves 8.00 of change.
    nfe->pag[0].vPag = dec("50.00");
    nfe->pag.vTroco = dec("8.00");
    return nfe;
}

std::unique_ptr<TNFe> nfceComCPF()
{
    auto nfe = nfceAnonima();
    // Identifying the buyer after the totals are closed is fine, as no sum over the items depends
    // on the recipient. The CPF carries its punctuation, like the issuer's IE and the CNPJ of the
    // model 55 recipient.
    nfe->Dest.CNPJCPF = QStringLiteral("529.982.247-25");
    nfe->Dest.xNome = QStringLiteral("CONSUMIDOR IDENTIFICADO");
    nfe->Dest.indIEDest = TdfxIndIEDest::inNaoContribuinte;
    return nfe;
}

// One item per CSOSN, each with the same full set of ICMS fields whatever its code, so that the
// differences in the XML come from the code alone.
std::unique_ptr<TNFe> nfeCadaCSOSN()
{
    auto nfe = documentoBase(55);
    nfe->Emit.CRT = TdfxCRT::crtSimplesNacional;
    using S = TdfxCSOSN;
    for (S csosn : { S::csosn101, S::csosn102, S::csosn103, S::csosn201, S::csosn202, S::csosn203, S::csosn300,
             S::csosn400, S::csosn500, S::csosn900 }) {
        TICMS& icms = novoItem(*nfe).Imposto.ICMS;
        icms.CSOSN = csosn;
        icms.pCredSN = dec("2.56");
        // 2.56% of 21.00 is 0.5376, rounded to 0.54.
        icms.vCredICMSSN = dec("0.54");
        icms.modBCST = TdfxModBCST::modBCST4;
        icms.pMVAST = dec("40");
        // The substitution figures follow from the item: 21.00 plus a 40% margin is 29.40; 18% of
        // that is 5.292, less the item's own 3.78 leaves 1.51. The FCP below is 2% of 29.40 =
        // 0.588, rounded to 0.59.
        icms.vBCST = dec("29.40");
        icms.pICMSST = dec("18");
        icms.vICMSST = dec("1.51");
        icms.vBCFCPST = dec("29.40");
        icms.pFCPST = dec("2");
        icms.vFCPST = dec("0.59");
        icms.vBCSTRet = dec("20.00");
        icms.pST = dec("18");
        icms.vICMSSTRet = dec("3.60");
    }
    fecharTotais(*nfe);
    return nfe;
}

// The normal-regime counterpart of nfeCadaCSOSN: nineteen items, one per CST, with partition,
// transfer and single-phase fuel codes among them. The issuer keeps the normal regime of
// documentoBase. Other samples extend this document and rely on its first item being the cst00
// one.
std::unique_ptr<TNFe> nfeCadaCST()
{
    auto nfe = documentoBase(55);
    using C = TdfxCSTICMS;
    for (C cst : { C::cst00, C::cst10, C::cst20, C::cst30, C::cst40, C::cst41, C::cst50, C::cst51, C::cst60, C::cst70,
             C::cst90, C::cstPart10, C::cstPart90, C::cstRep41, C::cstRep60, C::cst02, C::cst15, C::cst53, C::cst61 }) {
        TICMS& icms = novoItem(*nfe).Imposto.ICMS;
        icms.CST = cst;
        icms.pRedBC = dec("10");
        icms.vBCFCP = dec("21.00");
        icms.pFCP = dec("2");
        icms.vFCP = dec("0.42");
        icms.modBCST = TdfxModBCST::modBCST4;
        icms.pMVAST = dec("40");
        icms.vBCST = dec("29.40");
        icms.pICMSST = dec("18");
        icms.vICMSST = dec("1.51");
        icms.vICMSDeson = dec("1.00");
        icms.motDesICMS = TdfxMotDesICMS::mot9;
        icms.indDeduzDeson = TdfxIndDeduzDeson::iddSim;
        // Full deferral: 100% of the 3.78 due is deferred, so vICMSOp and vICMSDif are equal.
        icms.vICMSOp = dec("3.78");
        icms.pDif = dec("100");
        icms.vICMSDif = dec("3.78");
        icms.UFST = QStringLiteral("RJ");
        icms.pBCOp = dec("100");
        icms.adRemICMS = dec("1.2345");
        // Single-phase tax is a fixed amount per unit, not a percentage: 10 units x 1.2345 =
        // 12.345, rounded to 12.35.
        icms.vICMSMono = dec("12.35");
        icms.adRemICMSReten = dec("1.2345");
        icms.vICMSMonoReten = dec("12.35");
        icms.pRedAdRem = dec("10");
        icms.motRedAdRem = TdfxMotRedAdRem::motOutros;
        icms.adRemICMSRet = dec("1.2345");
        icms.vICMSMonoRet = dec("12.35");
        icms.qBCMono = dec("10");
    }
    // One item is a product of the IPI (industrialised) with its own rate, and one comes with a partition of ICMS.
    TDetCollectionItem& ipi = novoItem(*nfe, QStringLiteral("MÁQUINA"));
    // IPI and the interstate partition both go on this twentieth item. The IPI is 10% of 21.00 =
    // 2.10.
    ipi.Imposto.IPI.CST = TdfxCSTIPI::ipi50;
    ipi.Imposto.IPI.vBC = dec("21.00");
    ipi.Imposto.IPI.pIPI = dec("10");
    ipi.Imposto.IPI.vIPI = dec("2.10");
    TICMSUFDest& partilha = ipi.Imposto.ICMSUFDest;
    partilha.vBCUFDest = dec("21.00");
    partilha.vBCFCPUFDest = dec("21.00");
    partilha.pFCPUFDest = dec("2");
    partilha.pICMSUFDest = dec("18");
    partilha.pICMSInter = dec("12");
    partilha.pICMSInterPart = dec("100");
    partilha.vFCPUFDest = dec("0.42");
    // The destination state gets the difference between its 18% and the interstate 12%: 6% of
    // 21.00 = 1.26, all of it because the share is 100%.
    partilha.vICMSUFDest = dec("1.26");
    fecharTotais(*nfe);
    return nfe;
}

std::unique_ptr<TNFe> respTec()
{
    auto nfe = nfeCadaCST();
    // Added after the totals are closed, since this group has no amounts. The identifier and token
    // that go with it belong to the writer, not to the document; configurarComoALista sets them.
    nfe->infRespTec.CNPJ = QStringLiteral("33000167000101");
    nfe->infRespTec.xContato = QStringLiteral("SUPORTE PELLURIX");
    nfe->infRespTec.email = QStringLiteral("suporte@pellurix.com.br");
    nfe->infRespTec.fone = QStringLiteral("1133334444");
    return nfe;
}

// A buyer abroad (country 1600), whose address becomes EXTERIOR / EX.
void destinatarioExterior(TNFe& nfe)
{
    nfe.Ide.idDest = TdfxIdDest::doExterior;
    nfe.Ide.indFinal = TdfxIndFinal::cfNao;
    TDest& d = nfe.Dest;
    // The base document gave the recipient a CNPJ. It is cleared so that the foreign identifier is
    // the only identification left.
    d.CNPJCPF.clear();
    d.idEstrangeiro = QStringLiteral("AB123456");
    d.xNome = QStringLiteral("FOREIGN TRADING CO");
    d.EnderDest.cPais = 1600;
    d.EnderDest.xPais = QStringLiteral("CHINA");
    d.EnderDest.CEP = 0;
}

std::unique_ptr<TNFe> importacao()
{
    auto nfe = documentoBase(55);
    destinatarioExterior(*nfe);
    // Goods coming in: the issuer is the buyer, so the direction changes to entry and the CFOP
    // below starts with 3, the group for purchases from abroad.
    nfe->Ide.tpNF = TdfxTpNF::tnEntrada;
    TDetCollectionItem& d = novoItem(*nfe, QStringLiteral("COMPONENTE IMPORTADO"));
    d.Prod.CFOP = QStringLiteral("3102");
    TDICollectionItem& di = d.Prod.DI.New();
    di.nDI = QStringLiteral("2412345678");
    di.dDI = QDate(2024, 4, 20);
    di.xLocDesemb = QStringLiteral("PORTO DE SANTOS");
    di.UFDesemb = QStringLiteral("SP");
    di.dDesemb = QDate(2024, 4, 25);
    di.tpViaTransp = TdfxTpViaTransp::tvMaritima;
    di.vAFRMM = dec("12.34");
    di.tpIntermedio = TdfxTpIntermedio::tiContaPropria;
    di.cExportador = QStringLiteral("EXP-001");
    TAdiCollectionItem& adi = di.adi.New();
    adi.nAdicao = 1;
    adi.nSeqAdic = 1;
    adi.cFabricante = QStringLiteral("FABRICANTE CHINES");
    // Import duty at 10% of 21.00 gives 2.10.
    d.Imposto.II.vBC = dec("21.00");
    d.Imposto.II.vII = dec("2.10");
    fecharTotais(*nfe);
    return nfe;
}

std::unique_ptr<TNFe> combustivel()
{
    auto nfe = documentoBase(55);
    TDetCollectionItem& gasolina = novoItem(*nfe, QStringLiteral("GASOLINA COMUM"));
    gasolina.Prod.NCM = QStringLiteral("27101259");
    gasolina.Prod.CFOP = QStringLiteral("5656");
    TComb& c = gasolina.Prod.comb;
    c.cProdANP = 320102001;
    c.descANP = QStringLiteral("GASOLINA C COMUM");
    c.UFCons = QStringLiteral("SP");
    c.CIDE.qBCProd = dec("2");
    c.CIDE.vAliqProd = dec("0.1");
    // CIDE is charged by quantity: 2 x 0.1 = 0.20.
    c.CIDE.vCIDE = dec("0.20");
    c.encerrante.nBico = 1;
    c.encerrante.nBomba = 2;
    c.encerrante.nTanque = 3;
    // The pump counter moves from 1000 to 1002, matching the 2 units sold by novoItem.
    c.encerrante.vEncIni = dec("1000.000");
    c.encerrante.vEncFin = dec("1002.000");
    c.pBio = dec("12");
    TorigCombCollectionItem& o = c.origComb.New();
    o.indImport = TdfxIndImport::iiNacional;
    o.cUFOrig = 35;
    o.pOrig = dec("100");
    TDetCollectionItem& glp = novoItem(*nfe, QStringLiteral("GLP P13"));
    glp.Prod.NCM = QStringLiteral("27111910");
    glp.Prod.comb.cProdANP = 210203001;
    glp.Prod.comb.descANP = QStringLiteral("GLP");
    // The three shares describe the composition of the gas and add up to 100%; here it is all GLP,
    // with zero for both natural gas shares.
    glp.Prod.comb.pGLP = dec("100");
    glp.Prod.comb.pGNi = dec("0");
    glp.Prod.comb.pGNn = dec("0");
    glp.Prod.comb.vPart = dec("120.00");
    glp.Prod.comb.UFCons = QStringLiteral("SP");
    fecharTotais(*nfe);
    return nfe;
}

std::unique_ptr<TNFe> medicamento()
{
    auto nfe = documentoBase(55);
    TDetCollectionItem& d = novoItem(*nfe, QStringLiteral("DIPIRONA 500MG"));
    d.Prod.NCM = QStringLiteral("30049099");
    // The only sample with GTINs of its own, so it shows that fecharTotais puts back filled values
    // as well as empty ones. The last digit, 5, is the valid check digit for the twelve before it.
    d.Prod.cEAN = QStringLiteral("7891234567895");
    d.Prod.cEANTrib = QStringLiteral("7891234567895");
    TRastroCollectionItem& r = d.Prod.rastro.New();
    r.nLote = QStringLiteral("L2024A");
    r.qLote = dec("2");
    r.dFab = QDate(2024, 1, 10);
    r.dVal = QDate(2026, 1, 10);
    TmedCollectionItem& m = d.Prod.med.New();
    m.cProdANVISA = QStringLiteral("1234567890123");
    m.vPMC = dec("15.90");
    fecharTotais(*nfe);
    return nfe;
}

std::unique_ptr<TNFe> exportacao()
{
    auto nfe = documentoBase(55);
    destinatarioExterior(*nfe);
    TDetCollectionItem& d = novoItem(*nfe, QStringLiteral("CAFE EM GRAOS"));
    d.Prod.NCM = QStringLiteral("09011110");
    d.Prod.CFOP = QStringLiteral("7101");
    // Not taxed. The ICMS base and amount from novoItem stay in the fields.
    d.Imposto.ICMS.CST = TdfxCSTICMS::cst41;
    TdetExportCollectionItem& e = d.Prod.detExport.New();
    e.nRE = QStringLiteral("000000000000");
    // The key of an earlier NF-e, generated instead of typed so that its check digit is right.
    e.chNFe = GerarChaveAcesso(35, QDate(2024, 5, 1), QStringLiteral("33000167000101"), 1, 77, 1, 1234, 55);
    e.qExport = dec("2");
    nfe->exporta.UFSaidaPais = QStringLiteral("SP");
    nfe->exporta.xLocExporta = QStringLiteral("PORTO DE SANTOS");
    fecharTotais(*nfe);
    return nfe;
}

std::unique_ptr<TNFe> servico()
{
    auto nfe = documentoBase(55);
    TDetCollectionItem& d = novoItem(*nfe, QStringLiteral("INSTALAÇÃO DE EQUIPAMENTO"));
    d.Prod.NCM = QStringLiteral("00");
    d.Prod.CFOP = QStringLiteral("5933");
    TISSQN& s = d.Imposto.ISSQN;
    s.vBC = dec("21.00");
    s.vAliq = dec("5");
    // ISS at 5% of 21.00 = 1.05, repeated in the service totals below.
    s.vISSQN = dec("1.05");
    s.cMunFG = 3550308;
    s.cListServ = QStringLiteral("14.01");
    s.indISS = TdfxIndISS::iiExigivel;
    s.indIncentivo = TdfxIndIncentivo::iiNao;
    fecharTotais(*nfe);
    // Must come after fecharTotais, which would overwrite it: the 21.00 is a service, so it leaves
    // the goods total and is reported as vServ instead.
    nfe->Total.ICMSTot.vProd = Decimal();
    TISSQNtot& t = nfe->Total.ISSQNtot;
    t.vServ = dec("21.00");
    t.vBC = dec("21.00");
    t.vISS = dec("1.05");
    t.dCompet = QDate(2024, 5, 2);
    t.cRegTrib = TdfxCRegTrib::rtMEEPP;
    return nfe;
}

std::unique_ptr<TNFe> cartaoComTroco()
{
    auto nfe = nfceAnonima();
    // Drops the cash payment taken over from nfceAnonima. Both new ones together cover the sale:
    // 30.00 + 20.00 - 8.00 of change = 42.00.
    nfe->pag.Clear();
    TpagCollectionItem& cartao = nfe->pag.New();
    cartao.indPag = TdfxIndPag::ipVista;
    cartao.tPag = TdfxTPag::fpCartaoCredito;
    cartao.vPag = dec("30.00");
    cartao.tpIntegra = TdfxTpIntegra::tiPagIntegrado;
    cartao.CNPJ = QStringLiteral("01425787000104");
    cartao.tBand = TdfxTBand::bcVisa;
    cartao.cAut = QStringLiteral("123456");
    TpagCollectionItem& dinheiro = nfe->pag.New();
    dinheiro.tPag = TdfxTPag::fpDinheiro;
    dinheiro.vPag = dec("20.00");
    nfe->pag.vTroco = dec("8.00");
    return nfe;
}

std::unique_ptr<TNFe> creditoPresumido()
{
    auto nfe = nfeCadaCST();
    // Extends the cst00 item, the first one of nfeCadaCST. The credit is 1.5% of 21.00 = 0.315,
    // rounded to 0.32; it enters none of the totals that fecharTotais fills, so adding it after
    // closing is fine.
    TCredPresumidoCollectionItem& c = nfe->Det[0].Prod.CredPresumido.New();
    c.cCredPresumido = QStringLiteral("SP123456");
    c.pCredPresumido = dec("1.5");
    c.vCredPresumido = dec("0.32");
    nfe->Det[0].Prod.cBenef = QStringLiteral("SP123456");
    return nfe;
}

std::unique_ptr<TNFe> devolucaoComReferencias()
{
    auto nfe = documentoBase(55);
    nfe->Ide.finNFe = TdfxFinalidadeNFe::fnDevolucao;
    nfe->Ide.tpNF = TdfxTpNF::tnEntrada;
    // Each reference gets an entry of its own with a single kind filled: NF-e, paper invoice,
    // producer's invoice, CT-e and fiscal printer coupon. Two kinds in one entry would no longer
    // show them separately.
    nfe->Ide.NFref.New().refNFe
        = GerarChaveAcesso(35, QDate(2024, 4, 1), QStringLiteral("33000167000101"), 1, 50, 1, 4321, 55);
    TRefNF& nf = nfe->Ide.NFref.New().RefNF;
    nf.cUF = 35;
    // Year and month in two digits each: March 2024.
    nf.AAMM = QStringLiteral("2403");
    nf.CNPJ = QStringLiteral("33000167000101");
    nf.mod = 1;
    nf.serie = 1;
    nf.nNF = 10;
    TRefNFP& produtor = nfe->Ide.NFref.New().RefNFP;
    produtor.cUF = 35;
    produtor.AAMM = QStringLiteral("2403");
    produtor.CNPJCPF = QStringLiteral("52998224725");
    produtor.IE = QStringLiteral("ISENTO");
    produtor.mod = QStringLiteral("04");
    produtor.serie = 0;
    produtor.nNF = 11;
    nfe->Ide.NFref.New().refCTe
        = GerarChaveAcesso(35, QDate(2024, 4, 1), QStringLiteral("33000167000101"), 1, 51, 1, 4322, 57);
    // A CT-e key carries model 57, unlike the 55 of the NF-e key above. The coupon that follows is
    // identified by printer and counter numbers and has no key.
    TRefECF& ecf = nfe->Ide.NFref.New().RefECF;
    ecf.mod = TdfxModRefECF::ecf2D;
    ecf.nECF = QStringLiteral("1");
    ecf.nCOO = QStringLiteral("123");
    TDetCollectionItem& d = novoItem(*nfe, QStringLiteral("MERCADORIA DEVOLVIDA"));
    d.Prod.CFOP = QStringLiteral("1202");
    d.pDevol = dec("100");
    d.vIPIDevol = dec("0");
    d.obsCont.xCampo = QStringLiteral("Lote");
    d.obsCont.xTexto = QStringLiteral("L-2024");
    d.obsFisco.xCampo = QStringLiteral("Processo");
    d.obsFisco.xTexto = QStringLiteral("123/2024");
    d.infAdProd = QStringLiteral("Devolução parcial");
    fecharTotais(*nfe);
    // fecharTotais has added a cash payment for the full amount; a return involves no payment, so
    // it is turned into "no payment" with zero here, after that call.
    nfe->pag[0].tPag = TdfxTPag::fpSemPagamento;
    nfe->pag[0].vPag = Decimal();
    return nfe;
}

std::unique_ptr<TNFe> veiculoEArma()
{
    auto nfe = documentoBase(55);
    TveicProd& v = novoItem(*nfe, QStringLiteral("AUTOMOVEL 0KM")).Prod.veicProd;
    v.tpOp = TdfxTipoOperacaoVeic::toVendaConcessionaria;
    v.chassi = QStringLiteral("9BWZZZ377VT004251");
    v.cCor = QStringLiteral("01");
    v.xCor = QStringLiteral("BRANCO");
    v.pot = QStringLiteral("101");
    v.cilin = QStringLiteral("1598");
    v.pesoL = QStringLiteral("1050");
    v.pesoB = QStringLiteral("1200");
    v.nSerie = QStringLiteral("123456");
    // The codes of this vehicle all lie inside the tables of DescricoesNFe.cpp: fuel "16" is
    // ÁLCOOL/GASOLINA, type 6 AUTOMÓVEL, kind 1 PASSAGEIRO and DENATRAN colour "04" BRANCA, which
    // agrees with xCor.
    v.tpComb = QStringLiteral("16");
    v.nMotor = QStringLiteral("CWS123456");
    v.CMT = QStringLiteral("1650");
    v.dist = QStringLiteral("2470");
    v.anoMod = 2025;
    v.anoFab = 2024;
    v.tpPint = QStringLiteral("S");
    v.tpVeic = 6;
    v.espVeic = 1;
    v.VIN = QStringLiteral("N");
    v.condVeic = TdfxCondicaoVeiculo::cvAcabado;
    v.cMod = QStringLiteral("123456");
    v.cCorDENATRAN = QStringLiteral("04");
    v.lota = 5;
    v.tpRest = 0;
    TarmaCollectionItem& a = novoItem(*nfe, QStringLiteral("PISTOLA")).Prod.arma.New();
    a.tpArma = TdfxTipoArma::taUsoRestrito;
    a.nSerie = QStringLiteral("ABC123");
    a.nCano = QStringLiteral("CANO123");
    a.descr = QStringLiteral("PISTOLA CALIBRE .380");
    fecharTotais(*nfe);
    return nfe;
}

// Every closing group filled: places, carrier, volumes, billing, intermediary, notes, purchase and cane.
std::unique_ptr<TNFe> gruposDeFechamento()
{
    auto nfe = documentoBase(55);
    nfe->Ide.indPres = TdfxIndPres::pcInternet;
    nfe->Ide.indIntermed = TdfxIndIntermed::iiOperacaoComIntermediador;
    // Later on the same day than the emission at 10:15:30. No other sample sets this field.
    nfe->Ide.dSaiEnt = QDateTime(QDate(2024, 5, 2), QTime(15, 0));
    // Pickup and delivery have the same type, so one loop gives both the same address.
    for (TLocal* local : { &nfe->Retirada, &nfe->Entrega }) {
        local->CNPJCPF = QStringLiteral("33000167000101");
        local->xNome = QStringLiteral("DEPOSITO");
        local->xLgr = QStringLiteral("RUA DO PORTO");
        local->nro = QStringLiteral("S/N");
        local->xBairro = QStringLiteral("CAIS");
        local->cMun = 3548500;
        local->xMun = QStringLiteral("SANTOS");
        local->UF = QStringLiteral("SP");
        local->CEP = 11010000;
        local->fone = QStringLiteral("1332221111");
        local->email = QStringLiteral("deposito@exemplo.com.br");
        local->IE = QStringLiteral("ISENTO");
    }
    nfe->autXML.New().CNPJCPF = QStringLiteral("52998224725");
    novoItem(*nfe);
    // Called before the groups below because they do not change the item sums, and because the
    // changes to pag[0] further down need the payment that this call creates.
    fecharTotais(*nfe);
    TTransp& t = nfe->Transp;
    t.modFrete = TdfxModalidadeFrete::mfContaEmitente;
    t.Transporta.CNPJCPF = QStringLiteral("33000167000101");
    t.Transporta.xNome = QStringLiteral("TRANSPORTADORA");
    t.Transporta.IE = QStringLiteral("111.111.111.119");
    t.Transporta.xEnder = QStringLiteral("RODOVIA, KM 10");
    t.Transporta.xMun = QStringLiteral("SAO PAULO");
    t.Transporta.UF = QStringLiteral("SP");
    t.retTransp.vServ = dec("100");
    t.retTransp.vBCRet = dec("100");
    t.retTransp.pICMSRet = dec("12");
    // 12% of the 100 freight service.
    t.retTransp.vICMSRet = dec("12");
    t.retTransp.CFOP = QStringLiteral("5352");
    t.retTransp.cMunFG = 3550308;
    t.veicTransp.placa = QStringLiteral("ABC1D23");
    t.veicTransp.UF = QStringLiteral("SP");
    t.veicTransp.RNTC = QStringLiteral("12345678");
    TreboqueCollectionItem& r = t.Reboque.New();
    r.placa = QStringLiteral("XYZ9876");
    r.UF = QStringLiteral("SP");
    TVolCollectionItem& vol = t.Vol.New();
    vol.qVol = 2;
    vol.esp = QStringLiteral("CAIXA");
    vol.marca = QStringLiteral("PELLURIX");
    vol.nVol = QStringLiteral("1-2");
    vol.pesoL = dec("10.5");
    vol.pesoB = dec("11.25");
    vol.Lacres.New().nLacre = QStringLiteral("L001");
    nfe->Cobr.Fat.nFat = QStringLiteral("123");
    nfe->Cobr.Fat.vOrig = dec("21");
    // Invoice, instalment and payment agree on the single 21.00 item, and the instalment falls due
    // on the payment date.
    nfe->Cobr.Fat.vLiq = dec("21");
    TDupCollectionItem& dup = nfe->Cobr.Dup.New();
    dup.nDup = QStringLiteral("001");
    dup.dVenc = QDate(2024, 6, 2);
    dup.vDup = dec("21");
    nfe->pag[0].indPag = TdfxIndPag::ipPrazo;
    nfe->pag[0].tPag = TdfxTPag::fpBoletoBancario;
    nfe->pag[0].dPag = QDate(2024, 6, 2);
    nfe->infIntermed.CNPJ = QStringLiteral("33000167000101");
    nfe->infIntermed.idCadIntTran = QStringLiteral("LOJA-PELLURIX");
    TInfAdic& a = nfe->InfAdic;
    a.infAdFisco = QStringLiteral("Informação ao fisco");
    // The line break is deliberate content: it makes the writer deal with text of more than one
    // line.
    a.infCpl = QStringLiteral("Linha 1\nLinha 2");
    TobsContCollectionItem& oc = a.obsCont.New();
    oc.xCampo = QStringLiteral("Vendedor");
    oc.xTexto = QStringLiteral("Maria");
    TobsFiscoCollectionItem& of = a.obsFisco.New();
    of.xCampo = QStringLiteral("Regime");
    of.xTexto = QStringLiteral("Especial");
    TprocRefCollectionItem& pr = a.procRef.New();
    pr.nProc = QStringLiteral("123456");
    pr.indProc = TdfxIndProc::ipSEFAZ;
    pr.tpAto = TdfxTipoAto::ta08;
    nfe->compra.xNEmp = QStringLiteral("2024NE000123");
    nfe->compra.xPed = QStringLiteral("PED-99");
    nfe->compra.xCont = QStringLiteral("CONTRATO 7");
    TCana& c = nfe->cana;
    c.safra = QStringLiteral("2023/2024");
    c.ref = QStringLiteral("05/2024");
    TForDiaCollectionItem& dia = c.forDia.New();
    dia.dia = 2;
    dia.qtde = dec("1000.5");
    c.qTotMes = dec("1000.5");
    c.qTotAnt = dec("0");
    // Month 1000.5 plus earlier 0 gives the overall 1000.5; below, 500 less 10 of deductions
    // leaves 490.
    c.qTotGer = dec("1000.5");
    TDeducCollectionItem& ded = c.deduc.New();
    ded.xDed = QStringLiteral("TAXA");
    ded.vDed = dec("10");
    c.vFor = dec("500");
    c.vTotDed = dec("10");
    c.vLiqFor = dec("490");
    return nfe;
}
} // namespace

const std::vector<DocumentoCatalogo>& catalogo()
{
    // The list holds builders, not documents, so each call of montar gives a fresh document that a
    // test may alter freely. It is built on first use and then shared. Tests address entries by
    // position, so a new entry in the middle shifts the ones after it.
    static const std::vector<DocumentoCatalogo> documentos = {
        { "NFC-e anônima",
            [] {
                // The QR code goes in here, after the builder has finished, since it needs the key
                // of the final document.
                auto n = nfceAnonima();
                qrCode(*n);
                return n;
            } },
        { "NFC-e com CPF",
            [] {
                auto n = nfceComCPF();
                qrCode(*n);
                return n;
            } },
        { "NF-e CRT 1, cada CSOSN", nfeCadaCSOSN },
        { "NF-e CRT 3, cada CST", nfeCadaCST },
        { "importação com DI", importacao },
        { "combustível", combustivel },
        { "medicamento", medicamento },
        { "exportação", exportacao },
        { "item de serviço", servico },
        { "cartão e troco",
            [] {
                auto n = cartaoComTroco();
                qrCode(*n);
                return n;
            } },
        { "responsável técnico", respTec },
        { "crédito presumido", creditoPresumido, true },
        { "devolução com documentos referenciados", devolucaoComReferencias },
        { "veículo e arma", veiculoEArma },
        { "grupos de fechamento", gruposDeFechamento },
    };
    return documentos;
}

// Signs the infNFe element of an NFe document with the test company's certificate. Libraries, file
// and password have to be set before Assinar; the object is created anew for each call, so no
// setting carries over. Changing the XML inside infNFe afterwards invalidates the signature.
QString assinar(const QString& xml)
{
    TDFeSSL ssl;
    ssl.setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.setSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    ssl.setArquivoPFX(CertificadosTeste::instancia().arquivo(QStringLiteral("empresa.pfx")));
    ssl.setSenha(QLatin1String(CertificadosTeste::kSenha));
    return QString::fromUtf8(ssl.Assinar(xml.toUtf8(), QStringLiteral("NFe"), QStringLiteral("infNFe")));
}

QString Escrita::grupo(const QString& tag) const
{
    // The character after the name keeps longer names out: "ICMS" finds neither "<ICMS00>" nor
    // "<ICMSTot>". The tag goes into the pattern unescaped, so it has to be a plain name.
    const QRegularExpression abre(QStringLiteral("<%1[ >/]").arg(tag));
    const qsizetype ini = xml.indexOf(abre);
    if (ini < 0)
        return {};
    // "<tag/>" is the name plus three characters, so this cut holds exactly the empty form, which
    // has no closing tag to search for.
    if (xml.mid(ini, tag.size() + 3).endsWith(QLatin1String("/>")))
        return xml.mid(ini, tag.size() + 3);
    const QString fecha = QStringLiteral("</%1>").arg(tag);
    // Takes the first closing tag after the opening, so for a repeated group such as det only the
    // first one is returned. A missing closing tag gives an empty string, like a missing group.
    const qsizetype fim = xml.indexOf(fecha, ini);
    return fim < 0 ? QString() : xml.mid(ini, fim + fecha.size() - ini);
}

// Counts alerts, not occurrences: one that contains the text twice adds 1. The comparison is
// case-sensitive.
int Escrita::alertasCom(const QString& texto) const
{
    int n = 0;
    for (const QString& a : alertas)
        n += a.contains(texto) ? 1 : 0;
    return n;
}

// Works on the caller's document, which the writer may complete while writing. A failed generation
// is not hidden: ok is false, and the XML and alerts are returned as they stand.
Escrita escrever(TNFe& nfe, const std::function<void(TNFeW&)>& ajustar)
{
    TNFeW w(nfe);
    w.Opcoes.ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtSempre;
    w.Opcoes.TimeZoneConf.ModoDeteccao = TTimeZoneModoDeteccao::tzPCN;
    // Runs after the defaults above, so a test can override them as well as add options; an empty
    // function is skipped.
    if (ajustar)
        ajustar(w);
    Escrita e;
    e.ok = w.GerarXml();
    e.xml = w.Gerador.ArquivoFormatoXML;
    e.alertas = w.Gerador.ListaDeAlertas;
    return e;
}

// Keep the first two options equal to those of escrever, or the same document may be written
// differently on the two paths. The signature also fits the ajustar parameter of escrever.
void configurarComoALista(TNFeW& w)
{
    w.Opcoes.ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtSempre;
    w.Opcoes.TimeZoneConf.ModoDeteccao = TTimeZoneModoDeteccao::tzPCN;
    w.IdCSRT = 1;
    w.CSRT = QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
}

QString escritoDoCatalogo(int indiceCatalogo)
{
    // The index counts from 0 and must be inside the list, as the subscript does not check it. The
    // document is built for this call only, and the success flag and alerts are dropped.
    auto nfe = catalogo()[std::size_t(indiceCatalogo)].montar();
    return escrever(*nfe).xml;
}

// Moves a sample from its fixed date to the present, in the local time of the issuer's state. An
// exit date is moved along only if the sample has one, so that it does not lie before the new
// emission date.
void emitidaAgora(TNFe& nfe)
{
    nfe.Ide.dEmi = HoraNaUF(plataforma::agora(), nfe.Emit.EnderEmit.UF);
    if (nfe.Ide.dSaiEnt.isValid())
        nfe.Ide.dSaiEnt = nfe.Ide.dEmi;
}

} // namespace pellurix::dfe::nfe::teste
