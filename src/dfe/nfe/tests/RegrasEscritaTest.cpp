/*
 * Runs a table of small variations on a base note through the XML writer and compares the text and
 * alerts that come out. Each entry names a model, a function that changes the note or the writer's
 * options, and the texts expected, forbidden or alerted. One loop builds a fresh note per entry,
 * adds an item, closes the totals, applies the change while writing and checks the result. An
 * entry that lists no alerts also demands that writing succeeds, so its change must leave a note
 * the writer accepts.
 */
#include "CatalogoNFe.h"

#include <functional>
#include <gtest/gtest.h>

// Where a group is written, left out or alerted, case by case.
namespace pellurix::dfe::nfe {
namespace {

using teste::dec;
using teste::Escrita;

// One row of the table. The texts are matched as plain substrings, so a name without brackets in
// naoContem also rules out longer names that contain it: "vFCP" excludes vFCPUFDest too.
// Neighbouring tags joined in one contem text fix their order and show that nothing stands between
// them.
struct Caso {
    const char* nome;
    int modelo;
    // Receives the note after its item and totals exist, and the writer, so that a case can change
    // the data, the options or both.
    std::function<void(TNFe&, TNFeW&)> preparar;
    std::vector<const char*> contem; // texts the document holds
    std::vector<const char*> naoContem;
    std::vector<const char*> alertas; // texts each of which exactly one alert holds
};

// Shortcut to the ICMS of the first item. It needs Det to hold one already, which the loop ensures
// before preparar runs.
TICMS& icms(TNFe& n)
{
    return n.Det[0].Imposto.ICMS;
}

// The list is built on the first call and kept for the whole run, so the reference returned stays
// valid.
const std::vector<Caso>& casos()
{
    static const std::vector<Caso> lista = {
        { "938 forçada em CST 60: RET com zeros", 55, [](TNFe& n, TNFeW&) { icms(n).CST = TdfxCSTICMS::cst60; },
            { "<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST>"
              "<vICMSSubstituto>0.00</vICMSSubstituto><vICMSSTRet>0.00</vICMSSTRet></ICMS60>" },
            {}, {} },
        { "938 nunca em CST 60: só orig e CST", 55,
            [](TNFe& n, TNFeW& w) {
                icms(n).CST = TdfxCSTICMS::cst60;
                // With forcing off, the zero values of the first case vanish and ICMS60 closes
                // right after CST.
                w.Opcoes.ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtNunca;
            },
            { "<ICMS60><orig>0</orig><CST>60</CST></ICMS60>" }, {}, {} },
        { "938 só em produção, documento em homologação", 55,
            [](TNFe& n, TNFeW& w) {
                icms(n).CST = TdfxCSTICMS::cst60;
                // Production-only forcing does nothing here because the note is for homologation,
                // so the result equals that of fgtNunca.
                w.Opcoes.ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtSomenteProducao;
            },
            { "<ICMS60><orig>0</orig><CST>60</CST></ICMS60>" }, {}, {} },
        { "906 com consumidor final: EFET com zeros", 55,
            [](TNFe& n, TNFeW& w) {
                icms(n).CST = TdfxCSTICMS::cst60;
                // Rule 938 is switched off so that the EFET fields follow CST directly. Otherwise
                // the RET zeros would stand between them and the joined text would not match.
                w.Opcoes.ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtNunca;
                w.Opcoes.ForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtSempre;
            },
            { "<CST>60</CST><pRedBCEfet>0.0000</pRedBCEfet><vBCEfet>0.00</vBCEfet><pICMSEfet>0.0000</pICMSEfet>"
              "<vICMSEfet>0.00</vICMSEfet></ICMS60>" },
            {}, {} },
        { "906 sem consumidor final nunca força EFET", 55,
            [](TNFe& n, TNFeW& w) {
                // The buyer is not a final consumer, and this outweighs fgtSempre. Rule 938 keeps
                // its setting here, so the case checks just the absence of pRedBCEfet and not the
                // whole group.
                n.Ide.indFinal = TdfxIndFinal::cfNao;
                icms(n).CST = TdfxCSTICMS::cst60;
                w.Opcoes.ForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtSempre;
            },
            {}, { "pRedBCEfet" }, {} },
        { "CST 10 na 3.10: sem FCP, alíquotas com 4 casas", 55,
            [](TNFe& n, TNFeW&) {
                // The FCP and ST relief fields below get values other than zero, so their absence
                // is due to the version and not to empty data. The rate 18 is written as 18.0000,
                // and indPag appears although there is no pag group.
                n.infNFe.Versao = 3.1;
                icms(n).CST = TdfxCSTICMS::cst10;
                icms(n).vBCFCP = dec("21");
                icms(n).pFCP = dec("2");
                icms(n).vFCPST = dec("1");
                icms(n).vICMSSTDeson = dec("1");
            },
            { "<pICMS>18.0000</pICMS>", "<indPag>0</indPag>" },
            { "vBCFCP", "vFCPST", "vICMSSTDeson", "<pag>", "indIntermed" }, {} },
        { "CST 40 na 2.00: vICMS e motivo em vez da desoneração", 55,
            [](TNFe& n, TNFeW&) {
                // Version 2.00 has its own shape: relief of 3.78 goes out as vICMS with its
                // reason, the value 1 in vICMSDeson is ignored, the issue date is dEmi without a
                // time, and the PIS rate has two decimals, 1.65, where the PISST case in this
                // table shows 1.6500.
                n.infNFe.Versao = 2;
                icms(n).CST = TdfxCSTICMS::cst40;
                icms(n).vICMS = dec("3.78");
                icms(n).vICMSDeson = dec("1");
            },
            { "<ICMS40><orig>0</orig><CST>40</CST><vICMS>3.78</vICMS><motDesICMS>1</motDesICMS></ICMS40>",
                "<dEmi>2024-05-02</dEmi>", "<pPIS>1.65</pPIS>" },
            { "vICMSDeson", "dhEmi" }, {} },
        { "CST 70 na 3.00 desonera, CST 20 na 3.00 não", 55,
            [](TNFe& n, TNFeW&) {
                // Both items carry the same relief of 1 in one document, so the CST alone makes
                // the difference. For CST 20 the closing tag right after vICMS shows that no
                // relief follows.
                n.infNFe.Versao = 3;
                icms(n).CST = TdfxCSTICMS::cst70;
                icms(n).vICMSDeson = dec("1");
                TDetCollectionItem& d = teste::novoItem(n);
                d.Imposto.ICMS.CST = TdfxCSTICMS::cst20;
                d.Imposto.ICMS.vICMSDeson = dec("1");
            },
            { "<vICMSDeson>1.00</vICMSDeson><motDesICMS>1</motDesICMS></ICMS70>", "<vICMS>3.78</vICMS></ICMS20>" }, {},
            {} },
        { "CST 70 com desoneração própria e de ST", 55,
            [](TNFe& n, TNFeW&) {
                icms(n).CST = TdfxCSTICMS::cst70;
                icms(n).vICMSDeson = dec("1");
                // The two reasons differ, 9 for the item's own tax and 12 for ST, so a mix-up
                // between the fields would show in the text.
                icms(n).motDesICMS = TdfxMotDesICMS::mot9;
                icms(n).indDeduzDeson = TdfxIndDeduzDeson::iddSim;
                icms(n).vICMSSTDeson = dec("2");
                icms(n).motDesICMSST = TdfxMotDesICMS::mot12;
            },
            { "<vICMSDeson>1.00</vICMSDeson><motDesICMS>9</motDesICMS><indDeduzDeson>1</indDeduzDeson>"
              "<vICMSSTDeson>2.00</vICMSSTDeson><motDesICMSST>12</motDesICMSST></ICMS70>" },
            {}, {} },
        { "CST 90 sem valores: nem próprio nem ST; pMVAST com 2 casas", 55,
            [](TNFe& n, TNFeW&) {
                icms(n).CST = TdfxCSTICMS::cst90;
                // The base item comes with a tax base and a tax value, so both are cleared to
                // leave CST 90 with nothing to write. The second item then fills the ST base,
                // which brings in the ST fields, and its margin of 40 comes out as 40.00.
                icms(n).vBC = Decimal();
                icms(n).vICMS = Decimal();
                TDetCollectionItem& d = teste::novoItem(n);
                d.Imposto.ICMS.CST = TdfxCSTICMS::cst90;
                d.Imposto.ICMS.vBCST = dec("10");
                d.Imposto.ICMS.pMVAST = dec("40");
            },
            { "<ICMS90><orig>0</orig><CST>90</CST></ICMS90>", "<pMVAST>40.00</pMVAST>" }, {}, {} },
        { "CST 15 sem redução do ad rem", 55,
            [](TNFe& n, TNFeW&) {
                icms(n).CST = TdfxCSTICMS::cst15;
                TDetCollectionItem& d = teste::novoItem(n);
                d.Imposto.ICMS.CST = TdfxCSTICMS::cst15;
                // A negative reduction is still written, not treated as absent: -5 gives -5.00,
                // followed by its reason.
                d.Imposto.ICMS.pRedAdRem = dec("-5");
            },
            { "<pRedAdRem>-5.00</pRedAdRem><motRedAdRem>1</motRedAdRem>" }, {}, {} },
        { "Simples Nacional com CST monofásico usa o grupo do CST", 55,
            [](TNFe& n, TNFeW&) {
                // A Simples Nacional issuer would normally lead to an ICMSSN group. CST 61 takes
                // precedence, so the group is named after the CST.
                n.Emit.CRT = TdfxCRT::crtSimplesNacional;
                icms(n).CST = TdfxCSTICMS::cst61;
            },
            { "<ICMS61><orig>0</orig><CST>61</CST>" }, { "ICMSSN" }, {} },
        { "CST 60 repassado na 3.10 vai em ICMS60 sem pST", 55,
            [](TNFe& n, TNFeW&) {
                n.infNFe.Versao = 3.1;
                // This value has its own enumerator but is written as CST 60 inside ICMS60. What
                // sets it apart is the vBCSTDest and vICMSSTDest pair at the end, present even at
                // zero.
                icms(n).CST = TdfxCSTICMS::cstRep60;
            },
            { "<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet><vICMSSTRet>0.00</vICMSSTRet>"
              "<vBCSTDest>0.00</vBCSTDest><vICMSSTDest>0.00</vICMSSTDest></ICMS60>" },
            {}, {} },
        { "PIS 07 na NFC-e sem valores: PISNT", 65,
            [](TNFe& n, TNFeW&) {
                // A new TPIS removes the amounts the base item brings. CST 07 still gets its PISNT
                // group on model 65, while the next case shows that CST 01 without amounts gets no
                // PIS there.
                n.Det[0].Imposto.PIS = TPIS();
                n.Det[0].Imposto.PIS.CST = TdfxCSTPIS::pis07;
            },
            { "<PIS><PISNT><CST>07</CST></PISNT></PIS>" }, {}, {} },
        { "PIS 01 na NFC-e sem valores: nada", 65, [](TNFe& n, TNFeW&) { n.Det[0].Imposto.PIS = TPIS(); }, {},
            { "<PIS>" }, {} },
        { "PIS 01 na NF-e sem valores: PISAliq com zeros", 55, [](TNFe& n, TNFeW&) { n.Det[0].Imposto.PIS = TPIS(); },
            { "<PIS><PISAliq><CST>01</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISAliq></PIS>" }, {},
            {} },
        { "IPI CST 52 com a opção desligada: nada", 55,
            [](TNFe& n, TNFeW& w) {
                n.Det[0].Imposto.IPI.CST = TdfxCSTIPI::ipi52;
                // The following case uses the same CST without touching this option and does get
                // the group, so the option alone causes the absence.
                w.Opcoes.GerarTagIPIparaNaoTributado = false;
            },
            {}, { "<IPI>" }, {} },
        { "IPI CST 52 com a opção: cEnq 999 e IPINT", 55,
            [](TNFe& n, TNFeW&) { n.Det[0].Imposto.IPI.CST = TdfxCSTIPI::ipi52; },
            { "<IPI><cEnq>999</cEnq><IPINT><CST>52</CST></IPINT></IPI>" }, {}, {} },
        { "IPI CST 00 sem nada: nada", 55, [](TNFe&, TNFeW&) {}, {}, { "<IPI>" }, {} },
        { "importação sem valores de II: II com zeros", 55,
            [](TNFe& n, TNFeW&) { n.Det[0].Prod.CFOP = QStringLiteral("3102"); },
            { "<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>0.00</vIOF></II>" }, {}, {} },
        { "PISST nas duas formas: alerta e dois grupos", 55,
            [](TNFe& n, TNFeW&) {
                // Fills both ways of stating the tax: base and rate (10 at 1.65) and quantity and
                // unit value (2 at 0.5). The writer does not choose between them; it writes one
                // PISST for each, repeats vPIS and indSomaPISST in both, and raises one alert.
                TPISST& p = n.Det[0].Imposto.PISST;
                p.vBC = dec("10");
                p.pPIS = dec("1.65");
                p.qBCProd = dec("2");
                p.vAliqProd = dec("0.5");
                p.vPIS = dec("1");
                p.indSomaPISST = TdfxIndSomaPISST::ispCompoe;
            },
            { "<PISST><vBC>10.00</vBC><pPIS>1.6500</pPIS><vPIS>1.00</vPIS><indSomaPISST>1</indSomaPISST></PISST>"
              "<PISST><qBCProd>2.0000</qBCProd><vAliqProd>0.5000</vAliqProd><vPIS>1.00</vPIS>"
              "<indSomaPISST>1</indSomaPISST></PISST>" },
            {}, { "ID:R01/PISST" } },
        { "GTIN vazio na 4.00: SEM GTIN", 55, [](TNFe&, TNFeW&) {},
            { "<cEAN>SEM GTIN</cEAN>", "<cEANTrib>SEM GTIN</cEANTrib>" }, {}, {} },
        { "GTIN vazio na 3.10: elemento vazio", 55, [](TNFe& n, TNFeW&) { n.infNFe.Versao = 3.1; },
            { "<cEAN/>", "<cEANTrib/>" }, { "SEM GTIN" }, {} },
        { "GTIN com dígito errado", 55, [](TNFe& n, TNFeW&) { n.Det[0].Prod.cEAN = QStringLiteral("7891234567890"); },
            { "<cEAN>7891234567890</cEAN>" }, {}, { "ID:I03/cEAN" } },
        { "CFOP vazio: dois alertas", 55, [](TNFe& n, TNFeW&) { n.Det[0].Prod.CFOP.clear(); }, { "<CFOP/>" }, {},
            { "I08/CFOP(CFOP) - Nenhum valor informado", "I08/CFOP(CFOP) - Conteúdo inválido" } },
        { "GLP com 100 e com 99,5", 55,
            [](TNFe& n, TNFeW&) {
                TComb& c = n.Det[0].Prod.comb;
                c.cProdANP = 210203001;
                c.descANP = QStringLiteral("GLP");
                c.UFCons = QStringLiteral("SP");
                // The number of decimals depends on the value: 100 becomes 100.00 with two, 99.5
                // becomes 99.5000 with four, and the unset pGNi becomes 0.0000.
                c.pGLP = dec("100");
                c.pGNn = dec("99.5");
            },
            { "<pGLP>100.00</pGLP><pGNn>99.5000</pGNn><pGNi>0.0000</pGNi><vPart>0.00</vPart>" }, {}, {} },
        { "seis reboques: todos escritos e um alerta", 55,
            [](TNFe& n, TNFeW&) {
                // The plates run from ABC1D20 to ABC1D25. The expected text is the sixth one, past
                // the maximum of 5, so the excess is reported but not cut off.
                for (int i = 0; i < 6; ++i)
                    n.Transp.Reboque.New().placa = QStringLiteral("ABC1D2%1").arg(i);
            },
            { "<reboque><placa>ABC1D25</placa></reboque>" }, {}, { "Máximo 5" } },
        { "homologação: nome do destinatário e primeiro item da NFC-e", 65,
            [](TNFe& n, TNFeW&) {
                n.Dest.CNPJCPF = QStringLiteral("52998224725");
                n.Dest.xNome = QStringLiteral("FULANO");
                // A second item is needed to show that the homologation text replaces xProd in the
                // first item only and that SEGUNDO stays. The recipient's name is replaced too, so
                // FULANO may appear nowhere, and no address is written for this recipient.
                teste::novoItem(n, QStringLiteral("SEGUNDO"));
            },
            { "<xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>",
                "<xProd>NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xProd>",
                "<xProd>SEGUNDO</xProd>", "<dest><CPF>52998224725</CPF>" },
            { "enderDest", "FULANO" }, {} },
        { "NFC-e anônima: sem dest", 65, [](TNFe&, TNFeW&) {}, {}, { "<dest>" }, {} },
        { "destinatário no exterior", 55,
            [](TNFe& n, TNFeW&) {
                // A foreign country makes the writer replace the city code, city name and state
                // with the fixed values for abroad. With idEstrangeiro cleared, the element is
                // still written, empty, where the CNPJ would stand.
                n.Dest.EnderDest.cPais = 1600;
                n.Dest.idEstrangeiro.clear();
            },
            { "<dest><idEstrangeiro/>", "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>", "<cPais>1600</cPais>" },
            { "<dest><CNPJ>" }, {} },
        { "cartão integrado e troco", 65,
            [](TNFe& n, TNFeW&) {
                // Joins the payment that the base note already has, which must stay in the
                // document with its indPag. The change goes once after the last detPag. Apart from
                // tpIntegra the card group is empty, and tpIntegra is enough to open it.
                TpagCollectionItem& p = n.pag.New();
                p.tPag = TdfxTPag::fpCartaoDebito;
                p.vPag = dec("5");
                p.tpIntegra = TdfxTpIntegra::tiPagNaoIntegrado;
                n.pag.vTroco = dec("0.50");
            },
            { "<detPag><tPag>04</tPag><vPag>5.00</vPag><card><tpIntegra>2</tpIntegra></card></detPag>"
              "<vTroco>0.50</vTroco></pag>",
                "<detPag><indPag>0</indPag><tPag>01</tPag>" },
            {}, {} },
        { "pagamento novo não escreve indPag nem tBand", 65,
            [](TNFe& n, TNFeW&) {
                // The payment of the base note is removed first, because it does write indPag and
                // would hide what a newly created payment does. The new one falls back to tPag 01.
                n.pag.Clear();
                TpagCollectionItem& p = n.pag.New();
                p.vPag = dec("21");
                p.tpIntegra = TdfxTpIntegra::tiPagNaoIntegrado;
            },
            { "<pag><detPag><tPag>01</tPag><vPag>21.00</vPag><card><tpIntegra>2</tpIntegra></card></detPag></pag>" },
            {}, {} },
        { "11 autorizados: um alerta, todos escritos", 55,
            [](TNFe& n, TNFeW&) {
                // One more than the maximum of 10. The alert must come once for the list, and the
                // same valid CPF is used in each entry so that no other alert mixes in.
                for (int i = 0; i < 11; ++i)
                    n.autXML.New().CNPJCPF = QStringLiteral("52998224725");
            },
            {}, {}, { "G50/autXML() - Número de ocorrências maior que o máximo permitido - Máximo 10" } },
        { "cobrança só com duplicatas; fatura com os valores obrigatórios", 55,
            [](TNFe& n, TNFeW&) {
                // The invoice number alone is enough to open fat, and then the three amounts
                // follow as 0.00. The instalment has no number, which gives an empty nDup and the
                // one alert expected.
                n.Cobr.Fat.nFat = QStringLiteral("001");
                TDupCollectionItem& d = n.Cobr.Dup.New();
                d.dVenc = QDate(2024, 6, 2);
                d.vDup = dec("21");
            },
            { "<cobr><fat><nFat>001</nFat><vOrig>0.00</vOrig><vDesc>0.00</vDesc><vLiq>0.00</vLiq></fat><dup><nDup/>"
              "<dVenc>2024-06-02</dVenc><vDup>21.00</vDup></dup></cobr>" },
            {}, { "Y08/nDup" } },
        { "observação do fisco apara xCampo, a do contribuinte não", 55,
            [](TNFe& n, TNFeW&) {
                // Both notes get the same padded name, so the result shows the difference: the
                // blanks stay in obsCont and are trimmed in obsFisco.
                TobsContCollectionItem& c = n.InfAdic.obsCont.New();
                c.xCampo = QStringLiteral(" campo ");
                c.xTexto = QStringLiteral("texto");
                TobsFiscoCollectionItem& f = n.InfAdic.obsFisco.New();
                f.xCampo = QStringLiteral(" campo ");
                f.xTexto = QStringLiteral("texto");
            },
            { "<obsCont xCampo=\" campo \">", "<obsFisco xCampo=\"campo\">" }, {}, {} },
        { "transportadora isenta e IE com pontuação", 55,
            [](TNFe& n, TNFeW&) {
                n.Transp.Transporta.xNome = QStringLiteral("TRANSPORTES");
                n.Transp.Transporta.IE = QStringLiteral("ISENTO");
                // This case expects no alerts, so the pickup place gets a full address and a valid
                // CNPJ, although the registration is the value checked.
                n.Retirada.xLgr = QStringLiteral("RUA A");
                n.Retirada.nro = QStringLiteral("1");
                n.Retirada.xBairro = QStringLiteral("B");
                n.Retirada.cMun = 3550308;
                n.Retirada.xMun = QStringLiteral("SAO PAULO");
                n.Retirada.UF = QStringLiteral("SP");
                n.Retirada.CNPJCPF = QStringLiteral("33000167000101");
                n.Retirada.IE = QStringLiteral("111.111.111.119");
            },
            { "<transporta><xNome>TRANSPORTES</xNome><IE>ISENTO</IE></transporta>",
                "<IE>111111111119</IE></retirada>" },
            {}, {} },
        { "assinatura: só com os três valores", 55,
            [](TNFe& n, TNFeW&) {
                // The certificate is left out. Two of the three values must not produce a partial
                // Signature, and the writer raises no alert about it.
                n.signature.DigestValue = QStringLiteral("ZGln");
                n.signature.SignatureValue = QStringLiteral("YXNz");
            },
            {}, { "<Signature" }, {} },
        { "assinatura lida de volta é escrita", 55,
            [](TNFe& n, TNFeW&) {
                // With all three values present the signature goes after infNFe, outside it, and
                // the three values are copied unchanged. The reference points to the note's Id,
                // which starts with NFe35.
                n.signature.DigestValue = QStringLiteral("ZGln");
                n.signature.SignatureValue = QStringLiteral("YXNz");
                n.signature.X509Certificate = QStringLiteral("Y2VydA==");
            },
            { "</infNFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">", "<Reference URI=\"#NFe35",
                "<DigestValue>ZGln</DigestValue>", "<X509Certificate>Y2VydA==</X509Certificate>" },
            {}, {} },
        { "QR code atual escapado, antigo em CDATA", 65,
            [](TNFe& n, TNFeW&) {
                // This address keeps its plain & because the writer wraps it in CDATA. The address
                // in urlChave has no such wrapper, so its & has to become &amp;.
                n.infNFeSupl.qrCode
                    = QStringLiteral("https://nfce.sefaz.br/qrcode?chNFe=1&nVersao=100") + QString(60, u'x');
                n.infNFeSupl.urlChave = QStringLiteral("https://nfce.sefaz.br/consulta?a=1&b=2");
            },
            { "</infNFe><infNFeSupl><qrCode><![CDATA[https://nfce.sefaz.br/qrcode?chNFe=1&nVersao=100",
                "]]></qrCode><urlChave>https://nfce.sefaz.br/consulta?a=1&amp;b=2</urlChave></infNFeSupl>" },
            {}, {} },
        { "totais na 3.10: desoneração e partilha, sem FCP nem monofásico", 55,
            [](TNFe& n, TNFeW&) {
                // The values below are all 1, so what is missing is missing because of version
                // 3.10. vICMSUFDest is written between vICMSDeson and vBCST, while vFCP and
                // qBCMono are dropped.
                n.infNFe.Versao = 3.1;
                n.Total.ICMSTot.vICMSUFDest = dec("1");
                n.Total.ICMSTot.vFCP = dec("1");
                n.Total.ICMSTot.qBCMono = dec("1");
            },
            { "<vICMS>3.78</vICMS><vICMSDeson>0.00</vICMSDeson><vICMSUFDest>1.00</vICMSUFDest><vBCST>" },
            { "vFCP", "qBCMono", "vFCPUFDest", "vIPIDevol" }, {} },
        { "ISSQNtot só com competência e deduções não é escrito; devolução sem percentual também não", 55,
            [](TNFe& n, TNFeW&) {
                // The competence date and deductions do not by themselves open ISSQNtot. In the
                // same way a returned IPI amount without pDevol opens no impostoDevol. Both are
                // left out without an alert.
                n.Total.ISSQNtot.dCompet = QDate(2024, 5, 2);
                n.Total.ISSQNtot.vDeducao = dec("1");
                n.Det[0].vIPIDevol = dec("1");
            },
            {}, { "ISSQNtot", "impostoDevol" }, {} },
        { "devolução com IPI", 55,
            [](TNFe& n, TNFeW&) {
                // The percentage is what opens the group, as the case before shows by leaving it
                // out. The group stands after imposto, not inside it, with 100 written as 100.00
                // and 1.5 as 1.50.
                n.Det[0].pDevol = dec("100");
                n.Det[0].vIPIDevol = dec("1.5");
            },
            { "</imposto><impostoDevol><pDevol>100.00</pDevol><IPI><vIPIDevol>1.50</vIPIDevol></IPI></impostoDevol>" },
            {}, {} },
        { "serviço na 2.00: sem IPI, com cSitTrib", 55,
            [](TNFe& n, TNFeW&) {
                n.infNFe.Versao = 2;
                // Filling ISSQN turns the item into a service, so the ICMS group of the base item
                // must disappear.
                TISSQN& s = n.Det[0].Imposto.ISSQN;
                s.cSitTrib = TdfxCSitTrib::istNormal;
                s.cListServ = QStringLiteral("1401");
                s.cMunFG = 3550308;
                // This code would give the IPI group something to write, so its absence shows that
                // version 2.00 leaves IPI out for services.
                n.Det[0].Imposto.IPI.cEnq = QStringLiteral("999");
            },
            { "<imposto><vTotTrib>4.20</vTotTrib><ISSQN><vBC>0.00</vBC><vAliq>0.00</vAliq><vISSQN>0.00</vISSQN>"
              "<cMunFG>3550308</cMunFG><cListServ>1401</cListServ><cSitTrib>N</cSitTrib></ISSQN><PIS>" },
            { "<ICMS>", "<IPI>" }, {} },
        { "lista de serviços conferida sem o ponto", 55,
            [](TNFe& n, TNFeW& w) {
                // The check against the service list runs with the dot removed, so 14.01 passes as
                // 1401. The second item's 99.99 is not in the list and gives the one alert. Both
                // codes are written with their dot, as they were given.
                w.Opcoes.ValidarListaServicos = true;
                TISSQN& s = n.Det[0].Imposto.ISSQN;
                s.cListServ = QStringLiteral("14.01");
                s.cMunFG = 3550308;
                // Adds the second item, which is the Det[1] that the next statement completes with
                // its city.
                teste::novoItem(n).Imposto.ISSQN.cListServ = QStringLiteral("99.99");
                n.Det[1].Imposto.ISSQN.cMunFG = 3550308;
            },
            { "<cListServ>14.01</cListServ>", "<cListServ>99.99</cListServ>" }, { "<ICMS>" }, { "U06/cListServ" } },
        { "excessos de listas do produto: um alerta cada", 55,
            [](TNFe& n, TNFeW&) {
                TProd& p = n.Det[0].Prod;
                // Nine NVE, five credits, two medicines and 31 fuel origins each go past the limit
                // of their list. Four lists are overfilled in one note, and each must give exactly
                // one alert of its own, so one excess may not hide another.
                for (int i = 0; i < 9; ++i)
                    p.NVE.New().NVE = QStringLiteral("AA0001");
                for (int i = 0; i < 5; ++i) {
                    TCredPresumidoCollectionItem& c = p.CredPresumido.New();
                    c.cCredPresumido = QStringLiteral("SP123456");
                    c.pCredPresumido = dec("1");
                    c.vCredPresumido = dec("1");
                }
                for (int i = 0; i < 2; ++i) {
                    TmedCollectionItem& m = p.med.New();
                    m.cProdANVISA = QStringLiteral("ISENTO");
                    // A product with ISENTO as its code gets a reason for the exemption, so that
                    // the alert under K01/med is about the number of entries.
                    m.xMotivoIsencao = QStringLiteral("RDC 238");
                }
                // The origins belong to the fuel group, so its code, description and state are
                // filled in before the list.
                p.comb.cProdANP = 320102001;
                p.comb.descANP = QStringLiteral("GASOLINA");
                p.comb.UFCons = QStringLiteral("SP");
                for (int i = 0; i < 31; ++i) {
                    TorigCombCollectionItem& o = p.comb.origComb.New();
                    o.cUFOrig = 35;
                    o.pOrig = dec("1");
                }
            },
            { "<NVE>AA0001</NVE><gCred>" }, {}, { "I05a/NVE", "I05g/CredPresumido", "K01/med", "LA18/origComb" } },
        { "CEST sem dígitos: nem CEST, nem escala, nem fabricante; cBenef sim", 55,
            [](TNFe& n, TNFeW&) {
                TProd& p = n.Det[0].Prod;
                // The text is not empty but holds no digits, so it counts as no CEST. The scale
                // indicator and the maker's CNPJ depend on it and go too, though both are filled.
                // cBenef does not depend on it and follows NCM directly.
                p.CEST = QStringLiteral("--");
                p.indEscala = TdfxIndicadorEscala::ieRelevante;
                p.CNPJFab = QStringLiteral("33000167000101");
                p.cBenef = QStringLiteral("SP123456");
                // Too short for an NCM: the value is still written as given, and the alert reports
                // invalid content.
                p.NCM = QStringLiteral("1234");
            },
            { "<NCM>1234</NCM><cBenef>SP123456</cBenef><CFOP>" }, { "CEST", "indEscala", "CNPJFab" },
            { "I05/NCM(Código NCM) - Conteúdo inválido" } },
        { "DI rodoviária sem AFRMM; marítima com zero", 55,
            [](TNFe& n, TNFeW&) {
                // The two declarations are the same except for the transport route. vAFRMM is
                // never set, so for sea transport it must appear as 0.00, while for road transport
                // tpIntermedio follows tpViaTransp directly.
                for (TdfxTpViaTransp via : { TdfxTpViaTransp::tvRodoviaria, TdfxTpViaTransp::tvMaritima }) {
                    TDICollectionItem& di = n.Det[0].Prod.DI.New();
                    di.nDI = QStringLiteral("1");
                    di.dDI = QDate(2024, 1, 1);
                    di.xLocDesemb = QStringLiteral("X");
                    di.UFDesemb = QStringLiteral("SP");
                    di.dDesemb = QDate(2024, 1, 1);
                    di.tpViaTransp = via;
                    di.cExportador = QStringLiteral("E");
                }
            },
            { "<tpViaTransp>7</tpViaTransp><tpIntermedio>1</tpIntermedio>",
                "<tpViaTransp>1</tpViaTransp><vAFRMM>0.00</vAFRMM><tpIntermedio>1</tpIntermedio>" },
            {}, {} },
    };
    return lista;
}

TEST(RegrasEscrita, CasosDeBorda)
{
    for (const Caso& c : casos()) {
        // Adds the case name to each failure message below. The checks are EXPECT, so a failing
        // case does not stop the ones after it.
        SCOPED_TRACE(c.nome);
        // A new note for each case keeps the changes made by one preparar from reaching the next.
        auto nfe = teste::documentoBase(c.modelo);
        teste::novoItem(*nfe);
        // The totals are closed before preparar runs, so they reflect the base item. Values a case
        // puts in Total are therefore not overwritten by this call.
        teste::fecharTotais(*nfe);
        // The change is applied from inside the callback because the writer, whose options some
        // cases set, exists only there. The captured note and case both outlive the call.
        const Escrita e = teste::escrever(*nfe, [&](TNFeW& w) { c.preparar(*nfe, w); });
        for (const char* t : c.contem)
            EXPECT_TRUE(e.xml.contains(QString::fromUtf8(t))) << t << "\n" << e.xml.toStdString();
        for (const char* t : c.naoContem)
            EXPECT_FALSE(e.xml.contains(QString::fromUtf8(t))) << t << "\n" << e.xml.toStdString();
        // Exactly one match is required, so a repeated alert fails just like a missing one.
        for (const char* t : c.alertas)
            EXPECT_EQ(e.alertasCom(QString::fromUtf8(t)), 1) << t << "\n" << e.alertas.join(u'\n').toStdString();
        // Ties success to alerts in both directions: a case without listed alerts must be written
        // with success, and a case that lists some must not, even though its XML is still produced
        // and checked above.
        EXPECT_EQ(e.ok, c.alertas.empty()) << e.alertas.join(u'\n').toStdString();
    }
}

} // namespace
} // namespace pellurix::dfe::nfe
