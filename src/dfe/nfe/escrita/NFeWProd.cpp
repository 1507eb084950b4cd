/*
 * Writes the product section of one NF-e item, together with its optional subgroups for imports,
 * exports, lots, vehicles, medicines, weapons and fuel. GerarGrupoProd drives everything: it emits
 * the common fields in layout order and calls the other methods at the points where their groups
 * belong. The layout version decides which tags exist, what they are called and which are
 * compulsory. List methods write all their entries and then report the count against a limit.
 * Failed validations add alerts without removing fields, and the only change made to the model is
 * the GTIN filler.
 */
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/core/texto/ValidacoesDFe.h"
#include "dfe/nfe/escrita/NFeW.h"
#include "shared/documentos/Gtin.h"
#include "shared/texto/Texto.h"

namespace pellurix::dfe::nfe {

namespace {
// Filler for items without a barcode from version 4 on; it is exempt from the GTIN validation.
const QString kSemGTIN = QStringLiteral("SEM GTIN");
// Goes to the output only; the item keeps its own description in the model.
const QString kHomologacaoProduto = QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
// The cProdANP value for which GerarGrupoComb adds the pGLP, pGNn, pGNi and vPart fields.
constexpr int kGLP = 210203001;
} // namespace

// Handles both cEAN and cEANTrib. The code is taken by reference because a blank one is replaced
// in the model itself, so later readers of the item see "SEM GTIN" too.
void TNFeW::GerarGTIN(const QString& id, const QString& tag, QString& gtin, const QString& descricao)
{
    // Must come before the validation and the write, as both depend on the filled value. Before
    // version 4 an empty code stays empty and is passed on with minimum length 0.
    if (versaoAPartirDe(4) && aparar(gtin).isEmpty())
        gtin = kSemGTIN;
    // Valida_GTIN may fail without a message, in which case the generic text stands in. Either way
    // the code is still written below.
    if (!gtin.isEmpty() && gtin != kSemGTIN) {
        QString mensagem;
        QString digito;
        if (!Valida_GTIN(gtin, mensagem, digito))
            alerta(id, tag, descricao, mensagem.isEmpty() ? QStringLiteral("Conteúdo inválido") : mensagem);
    }
    texto(id, tag, 0, 14, 1, gtin, descricao);
}

// Writes the prod group for the item at position i, which must be a valid index of NFe.Det. The
// sequence of calls is the sequence of elements, and the NF-e schema fixes that order, so a new
// field has to be inserted at its place and not appended.
void TNFeW::GerarGrupoProd(int i)
{
    TProd& prod = NFe.Det[i].Prod;
    Gerador.wGrupo(QStringLiteral("prod"), QStringLiteral("I01"));
    texto(QStringLiteral("I02"), QStringLiteral("cProd"), 1, 60, 1, prod.cProd,
        QStringLiteral("Código do produto ou serviço"));
    GerarGTIN(QStringLiteral("I03"), QStringLiteral("cEAN"), prod.cEAN, QStringLiteral("Código de Barra do Item"));
    texto(QStringLiteral("I03a"), QStringLiteral("cBarra"), 3, 30, 0, prod.cBarra,
        QStringLiteral("Código de barras diferente do GTIN"));
    // The authorities require this description on the first item of an NFC-e in homologation.
    const bool homologacaoNFCe = prod.nItem == 1 && modelo() == 65 && NFe.Ide.tpAmb == TdfxTipoAmbiente::taHomologacao;
    // The replacement depends on nItem, not on the index i, so an item numbered 1 is the one
    // affected wherever it sits in the list.
    texto(QStringLiteral("I04"), QStringLiteral("xProd"), 1, 120, 1, homologacaoNFCe ? kHomologacaoProduto : prod.xProd,
        QStringLiteral("Descrição do produto ou serviço"));
    texto(QStringLiteral("I05"), QStringLiteral("NCM"), 2, 8, versaoAPartirDe(2) ? 1 : 0, prod.NCM,
        QStringLiteral("Código NCM"));
    // Counts digits only, so punctuation does not affect the check. "00" passes with two and
    // "84713012" with eight, while a four-digit heading or an empty code raises the alert.
    const qsizetype digitosNCM = Somente_Digitos(prod.NCM).size();
    if (digitosNCM != 2 && digitosNCM != 8)
        alertaInvalido(QStringLiteral("I05"), QStringLiteral("NCM"), QStringLiteral("Código NCM"));
    GerarGrupoNVE(prod);
    const QString cest = Somente_Digitos(prod.CEST);
    // From version 4 the CEST has its own id, and indEscala and CNPJFab accompany it only when it
    // is present. The benefit code and the presumed credits do not depend on the CEST.
    if (versaoAPartirDe(4)) {
        if (!cest.isEmpty()) {
            texto(QStringLiteral("I05c"), QStringLiteral("CEST"), 7, 7, 1, cest, QStringLiteral("Código CEST"));
            texto(QStringLiteral("I05d"), QStringLiteral("indEscala"), 1, 1, 0, indEscalaToStr(prod.indEscala),
                QStringLiteral("Indicador de Escala Relevante"));
            texto(QStringLiteral("I05e"), QStringLiteral("CNPJFab"), 14, 14, 0, prod.CNPJFab,
                QStringLiteral("CNPJ do Fabricante da Mercadoria"));
        }
        texto(QStringLiteral("I05f"), QStringLiteral("cBenef"), 8, 10, 0, prod.cBenef,
            QStringLiteral("Código de Benefício Fiscal na UF"));
        GerarGrupoCredPresumido(prod);
    } else {
        // Older layouts have the CEST alone, as an optional field under another id.
        texto(QStringLiteral("I05w"), QStringLiteral("CEST"), 7, 7, 0, cest, QStringLiteral("Código CEST"));
    }
    texto(QStringLiteral("I06"), QStringLiteral("EXTIPI"), 2, 3, 0, prod.EXTIPI, QStringLiteral("EX_TIPI"));
    digitos(QStringLiteral("I08"), QStringLiteral("CFOP"), 4, 4, 1, prod.CFOP, QStringLiteral("CFOP"));
    texto(QStringLiteral("I09"), QStringLiteral("uCom"), 1, 6, 1, prod.uCom, QStringLiteral("Unidade Comercial"));
    decimal(TTipoCampoXML::tcDec4, QStringLiteral("I10"), QStringLiteral("qCom"), 0, 15, 1, prod.qCom,
        QStringLiteral("Quantidade Comercial"));
    // The number of decimals comes from m_tipoPrecoUnitario, which is set outside this method. The
    // taxable unit price below uses the same member, so both prices are written with the same
    // precision.
    decimal(m_tipoPrecoUnitario, QStringLiteral("I10a"), QStringLiteral("vUnCom"), 0, 21, 1, prod.vUnCom,
        QStringLiteral("Valor Unitário de Comercialização"));
    decimal(TTipoCampoXML::tcDec2, QStringLiteral("I11"), QStringLiteral("vProd"), 0, 15, 1, prod.vProd,
        QStringLiteral("Valor Total Bruto dos Produtos ou Serviços"));
    GerarGTIN(QStringLiteral("I12"), QStringLiteral("cEANTrib"), prod.cEANTrib,
        QStringLiteral("Código de Barra do Item Tributação"));
    texto(QStringLiteral("I12a"), QStringLiteral("cBarraTrib"), 3, 30, 0, prod.cBarraTrib,
        QStringLiteral("Código de barras da unidade tributável diferente do GTIN"));
    texto(QStringLiteral("I13"), QStringLiteral("uTrib"), 1, 6, 1, prod.uTrib, QStringLiteral("Unidade Tributável"));
    decimal(TTipoCampoXML::tcDec4, QStringLiteral("I14"), QStringLiteral("qTrib"), 0, 15, 1, prod.qTrib,
        QStringLiteral("Quantidade Tributável"));
    decimal(m_tipoPrecoUnitario, QStringLiteral("I14a"), QStringLiteral("vUnTrib"), 0, 21, 1, prod.vUnTrib,
        QStringLiteral("Valor Unitário de tributação"));
    dec2(QStringLiteral("I15"), QStringLiteral("vFrete"), 15, 0, prod.vFrete, QStringLiteral("Valor Total do Frete"));
    dec2(QStringLiteral("I16"), QStringLiteral("vSeg"), 15, 0, prod.vSeg, QStringLiteral("Valor Total do Seguro"));
    dec2(QStringLiteral("I17"), QStringLiteral("vDesc"), 15, 0, prod.vDesc, QStringLiteral("Valor do Desconto"));
    dec2(QStringLiteral("I17a"), QStringLiteral("vOutro"), 15, 0, prod.vOutro,
        QStringLiteral("Outras despesas acessórias"));
    // The indicator exists from version 2 on and is then always passed as compulsory.
    if (versaoAPartirDe(2))
        texto(QStringLiteral("I17b"), QStringLiteral("indTot"), 1, 1, 1, indTotToStr(prod.indTot),
            QStringLiteral("Indicador se valor do Item (vProd) entra no valor total da NF-e"));
    GerarGrupoDI(prod);
    GerarGrupoDetExport(prod);
    texto(QStringLiteral("I30"), QStringLiteral("xPed"), 1, 15, 0, prod.xPed,
        QStringLiteral("Número do Pedido de Compra"));
    texto(QStringLiteral("I31"), QStringLiteral("nItemPed"), 1, 6, 0, Somente_Digitos(prod.nItemPed),
        QStringLiteral("Item do Pedido de Compra"));
    texto(QStringLiteral("I70"), QStringLiteral("nFCI"), 36, 36, 0, prod.nFCI,
        QStringLiteral("Número de controle da FCI"));
    // Lots live here only from version 4. For older layouts GerarGrupoMed writes the lot, its
    // quantity and its dates inside each med group.
    if (versaoAPartirDe(4))
        GerarGrupoRastro(prod);
    // The vehicle is a single record and not a list, so its chassis number serves as the sign that
    // it was filled in.
    if (!aparar(prod.veicProd.chassi).isEmpty())
        GerarGrupoVeicProd(prod.veicProd);
    GerarGrupoMed(prod);
    GerarGrupoArma(prod);
    // A fuel item is recognised by its ANP code; with 0 the whole comb group is skipped.
    if (prod.comb.cProdANP > 0)
        GerarGrupoComb(prod.comb);
    const QString descricaoRECOPI = QStringLiteral("Número do RECOPI");
    texto(QStringLiteral("L109"), QStringLiteral("nRECOPI"), 20, 20, 0, prod.nRECOPI, descricaoRECOPI);
    // Blank means not informed and raises nothing. The trimmed text is validated, so surrounding
    // spaces cannot cause an alert.
    if (!aparar(prod.nRECOPI).isEmpty() && !ValidarRECOPI(aparar(prod.nRECOPI)))
        alertaInvalido(QStringLiteral("L109"), QStringLiteral("nRECOPI"), descricaoRECOPI);
    Gerador.wGrupo(QStringLiteral("/prod"));
}

// Repeats a plain NVE tag for each entry, with no enclosing group, and validates each one
// separately.
void TNFeW::GerarGrupoNVE(const TProd& prod)
{
    const QString descricao = QStringLiteral("Nomenclatura de Valor aduaneiro e Estatístico");
    for (const TNVECollectionItem& nve : prod.NVE) {
        texto(QStringLiteral("I05a"), QStringLiteral("NVE"), 6, 6, 0, nve.NVE, descricao);
        if (!ValidarNVE(nve.NVE))
            alertaInvalido(QStringLiteral("I05a"), QStringLiteral("NVE"), descricao);
    }
    // The limit is eight per item. It is reported after the loop, and the surplus entries have
    // already been written by then.
    alertaOcorrencias(
        prod.NVE.Count(), 8, QStringLiteral("I05a"), QStringLiteral("NVE"), QStringLiteral("Numero do item"));
}

// Reached only from the version 4 branch of GerarGrupoProd, so it makes no version test of its
// own.
void TNFeW::GerarGrupoCredPresumido(const TProd& prod)
{
    // Each credit is its own gCred group, as the schema of the layout asks.
    for (const TCredPresumidoCollectionItem& c : prod.CredPresumido) {
        Gerador.wGrupo(QStringLiteral("gCred"), QStringLiteral("I05g"));
        texto(QStringLiteral("I05h"), QStringLiteral("cCredPresumido"), 8, 10, 1, c.cCredPresumido,
            QStringLiteral("Código de Benefício Fiscal de Crédito Presumido"));
        taxa(QStringLiteral("I05i"), QStringLiteral("pCredPresumido"), 1, c.pCredPresumido,
            QStringLiteral("Percentual do Crédito Presumido"));
        dec2(QStringLiteral("I05j"), QStringLiteral("vCredPresumido"), 15, 1, c.vCredPresumido,
            QStringLiteral("Valor do Crédito Presumido"));
        Gerador.wGrupo(QStringLiteral("/gCred"));
    }
    // Four credits per item are accepted without comment; a fifth is written as well, and the
    // count handed over here is then above the limit.
    alertaOcorrencias(prod.CredPresumido.Count(), 4, QStringLiteral("I05g"), QStringLiteral("CredPresumido"),
        QStringLiteral("Numero do item"));
}

// Writes one DI group per import declaration, with its additions nested inside. The transport,
// intermediation and third-party fields appear only from version 3 on, between the clearance date
// and the exporter code.
void TNFeW::GerarGrupoDI(const TProd& prod)
{
    for (const TDICollectionItem& di : prod.DI) {
        Gerador.wGrupo(QStringLiteral("DI"), QStringLiteral("I18"));
        texto(QStringLiteral("I19"), QStringLiteral("nDI"), 1, 15, 1, di.nDI,
            QStringLiteral("Numero do Documento de Importação DI/DSI/DA"));
        data(QStringLiteral("I20"), QStringLiteral("dDI"), 1, di.dDI, QStringLiteral("Data de registro da DI/DSI/DA"));
        texto(QStringLiteral("I21"), QStringLiteral("xLocDesemb"), 1, 60, 1, di.xLocDesemb,
            QStringLiteral("Local de Desembaraço"));
        const QString descricaoUF = QStringLiteral("Sigla da UF onde ocorreu o Desembaraço Aduaneiro");
        texto(QStringLiteral("I22"), QStringLiteral("UFDesemb"), 2, 2, 1, di.UFDesemb, descricaoUF);
        // The clearance UF is compulsory, so it is validated even when empty, unlike UFTerceiro
        // below.
        if (!ValidarUF(di.UFDesemb))
            alertaInvalido(QStringLiteral("I22"), QStringLiteral("UFDesemb"), descricaoUF);
        data(QStringLiteral("I23"), QStringLiteral("dDesemb"), 1, di.dDesemb,
            QStringLiteral("Data do Desembaraço Aduaneiro"));
        if (versaoAPartirDe(3)) {
            texto(QStringLiteral("I23a"), QStringLiteral("tpViaTransp"), 1, 2, 1, TipoViaTranspToStr(di.tpViaTransp),
                QStringLiteral("Via de Transporte Internacional"));
            // The AFRMM is a charge on sea freight, so the field is compulsory for tvMaritima and
            // optional for the other routes.
            decimal(TTipoCampoXML::tcDec2, QStringLiteral("I23b"), QStringLiteral("vAFRMM"), 0, 15,
                di.tpViaTransp == TdfxTpViaTransp::tvMaritima ? 1 : 0, di.vAFRMM, QStringLiteral("Valor da AFRMM"));
            texto(QStringLiteral("I23c"), QStringLiteral("tpIntermedio"), 1, 1, 1, TipoIntermedioToStr(di.tpIntermedio),
                QStringLiteral("Forma de Importação"));
            cnpjCpf(QStringLiteral("I23d"), QStringLiteral("I23d1"), di.CNPJ, false);
            texto(QStringLiteral("I23e"), QStringLiteral("UFTerceiro"), 2, 2, 0, di.UFTerceiro,
                QStringLiteral("Sigla da UF do adquirente ou do encomendante"));
            // The third party's UF is optional, so an empty one must not raise the alert.
            if (!di.UFTerceiro.isEmpty() && !ValidarUF(di.UFTerceiro))
                alertaInvalido(QStringLiteral("I23e"), QStringLiteral("UFTerceiro"),
                    QStringLiteral("Sigla da UF do adquirente ou do encomendante"));
        }
        texto(QStringLiteral("I24"), QStringLiteral("cExportador"), 1, 60, 1, di.cExportador,
            QStringLiteral("Código do exportador"));
        // The additions have to be written before the DI group closes, as they are its children.
        GerarGrupoAdi(di);
        Gerador.wGrupo(QStringLiteral("/DI"));
    }
    alertaOcorrencias(prod.DI.Count(), 100, QStringLiteral("I18"), QStringLiteral("DI"), {});
}

// Writes the additions of one declaration inside the DI group that the caller has open. The
// addition number is optional, but the sequence number within it is compulsory.
void TNFeW::GerarGrupoAdi(const TDICollectionItem& di)
{
    const QString descricaoDrawback = QStringLiteral("Número do Drawback");
    for (const TAdiCollectionItem& adi : di.adi) {
        Gerador.wGrupo(QStringLiteral("adi"), QStringLiteral("I25"));
        inteiro(
            QStringLiteral("I26"), QStringLiteral("nAdicao"), 1, 3, 0, adi.nAdicao, QStringLiteral("Numero da Adição"));
        inteiro(QStringLiteral("I27"), QStringLiteral("nSeqAdic"), 1, 5, 1, adi.nSeqAdic,
            QStringLiteral("Numero seqüencial do item dentro da Adição"));
        texto(QStringLiteral("I28"), QStringLiteral("cFabricante"), 1, 60, 1, adi.cFabricante,
            QStringLiteral("Fabricante"));
        decimal(TTipoCampoXML::tcDec2, QStringLiteral("I29"), QStringLiteral("vDescDI"), 0, 15, 0, adi.vDescDI,
            QStringLiteral("Valor do desconto do item da DI – adição"));
        texto(QStringLiteral("I29a"), QStringLiteral("nDraw"), 1, 20, 0, adi.nDraw, descricaoDrawback);
        // Only a filled drawback number is validated, after trimming. The field itself is passed
        // untrimmed.
        if (!aparar(adi.nDraw).isEmpty() && !ValidarDrawback(aparar(adi.nDraw)))
            alertaInvalido(QStringLiteral("I29a"), QStringLiteral("nDraw"), descricaoDrawback);
        Gerador.wGrupo(QStringLiteral("/adi"));
    }
    // The limit of 999 applies to each declaration and not to the item as a whole, since this runs
    // once per DI.
    alertaOcorrencias(di.adi.Count(), 999, QStringLiteral("I25"), QStringLiteral("adi"), {});
}

// Writes one detExport group per entry: an optional drawback number and, for indirect exports, the
// nested exportInd group.
void TNFeW::GerarGrupoDetExport(const TProd& prod)
{
    const QString descricaoDrawback = QStringLiteral("Número do Drawback");
    for (const TdetExportCollectionItem& e : prod.detExport) {
        Gerador.wGrupo(QStringLiteral("detExport"), QStringLiteral("I50"));
        texto(QStringLiteral("I51"), QStringLiteral("nDraw"), 1, 20, 0, e.nDraw, descricaoDrawback);
        if (!aparar(e.nDraw).isEmpty() && !ValidarDrawback(aparar(e.nDraw)))
            alertaInvalido(QStringLiteral("I51"), QStringLiteral("nDraw"), descricaoDrawback);
        // Either the export registration or the access key alone opens the group. Once open, all
        // three fields are written with occurrence 1 and both identifiers are validated. With only
        // the key filled, nRE is therefore still passed, empty, under a minimum length of 0.
        if (!e.nRE.isEmpty() || !e.chNFe.isEmpty()) {
            Gerador.wGrupo(QStringLiteral("exportInd"), QStringLiteral("I52"));
            const QString descricaoRE = QStringLiteral("Número do Registro de Exportação");
            texto(QStringLiteral("I53"), QStringLiteral("nRE"), 0, 12, 1, e.nRE, descricaoRE);
            if (!ValidarNumeroRE(e.nRE))
                alertaInvalido(QStringLiteral("I53"), QStringLiteral("nRE"), descricaoRE);
            const QString descricaoChave = QStringLiteral("Chave de Acesso da NF-e recebida para exportação");
            digitos(QStringLiteral("I54"), QStringLiteral("chNFe"), 44, 44, 1, e.chNFe, descricaoChave);
            if (!ValidarChave(e.chNFe))
                alertaInvalido(QStringLiteral("I54"), QStringLiteral("chNFe"), descricaoChave);
            decimal(TTipoCampoXML::tcDec4, QStringLiteral("I55"), QStringLiteral("qExport"), 0, 15, 1, e.qExport,
                QStringLiteral("Qtde Exportada"));
            Gerador.wGrupo(QStringLiteral("/exportInd"));
        }
        Gerador.wGrupo(QStringLiteral("/detExport"));
    }
    alertaOcorrencias(prod.detExport.Count(), 500, QStringLiteral("I50"), QStringLiteral("detExport"), {});
}

// Writes the lots of the product. The version test is in GerarGrupoProd, which calls this only
// from version 4, so calling it elsewhere would put the group in layouts that lack it.
void TNFeW::GerarGrupoRastro(const TProd& prod)
{
    for (const TRastroCollectionItem& r : prod.rastro) {
        Gerador.wGrupo(QStringLiteral("rastro"), QStringLiteral("I80"));
        texto(QStringLiteral("I81"), QStringLiteral("nLote"), 1, 20, 1, r.nLote,
            QStringLiteral("Número do Lote do medicamento"));
        // Lot quantities use three decimals, whereas the commercial and taxable quantities of the
        // item use four.
        decimal(TTipoCampoXML::tcDec3, QStringLiteral("I82"), QStringLiteral("qLote"), 0, 11, 1, r.qLote,
            QStringLiteral("Quantidade de produto no Lote"));
        data(QStringLiteral("I83"), QStringLiteral("dFab"), 1, r.dFab, QStringLiteral("Data de fabricação"));
        data(QStringLiteral("I84"), QStringLiteral("dVal"), 1, r.dVal, QStringLiteral("Data de validade"));
        texto(
            QStringLiteral("I85"), QStringLiteral("cAgreg"), 1, 20, 0, r.cAgreg, QStringLiteral("Código de Agregação"));
        Gerador.wGrupo(QStringLiteral("/rastro"));
    }
    alertaOcorrencias(prod.rastro.Count(), 500, QStringLiteral("I80"), QStringLiteral("rastro"), {});
}

// Writes the single vehicle record. Layouts before version 2 share most of the sequence but name
// two tags differently and stop before the last three fields.
void TNFeW::GerarGrupoVeicProd(const TveicProd& v)
{
    // Both helpers fix the occurrence at 1, so every vehicle field is compulsory. Those with a
    // minimum of 0 may still be empty. Ids and tags are read as Latin-1, which suits the plain
    // ASCII names used here.
    const auto t = [this](const char* id, const char* tag, int min, int max, const QString& valor) {
        texto(QLatin1String(id), QLatin1String(tag), min, max, 1, valor);
    };
    const auto n = [this](const char* id, const char* tag, int min, int max, int valor) {
        inteiro(QLatin1String(id), QLatin1String(tag), min, max, 1, valor);
    };
    const bool antigo = !versaoAPartirDe(2);
    Gerador.wGrupo(QStringLiteral("veicProd"), QStringLiteral("J01"));
    t("J02", "tpOp", 1, 1, tpOpToStr(v.tpOp));
    t("J03", "chassi", 17, 17, v.chassi);
    t("J04", "cCor", 1, 4, v.cCor);
    t("J05", "xCor", 1, 40, v.xCor);
    t("J06", "pot", 1, 4, v.pot);
    // The id J07 and the value stay the same across versions. Only the tag and the length change:
    // CM3 asks for exactly four characters, cilin for one to four.
    if (antigo)
        t("J07", "CM3", 4, 4, v.cilin);
    else
        t("J07", "cilin", 1, 4, v.cilin);
    t("J08", "pesoL", 0, 9, v.pesoL);
    t("J09", "pesoB", 0, 9, v.pesoB);
    t("J10", "nSerie", 0, 9, v.nSerie);
    t("J11", "tpComb", 1, 2, v.tpComb);
    t("J12", "nMotor", 0, 21, v.nMotor);
    // The same pattern applies here: CMKG needs exactly nine characters and CMT one to nine, both
    // taken from v.CMT.
    if (antigo)
        t("J13", "CMKG", 9, 9, v.CMT);
    else
        t("J13", "CMT", 1, 9, v.CMT);
    t("J14", "dist", 0, 4, v.dist);
    n("J16", "anoMod", 0, 4, v.anoMod);
    n("J17", "anoFab", 0, 4, v.anoFab);
    t("J18", "tpPint", 0, 1, v.tpPint);
    n("J19", "tpVeic", 0, 2, v.tpVeic);
    n("J20", "espVeic", 0, 1, v.espVeic);
    t("J21", "VIN", 0, 1, v.VIN);
    t("J22", "condVeic", 0, 1, condVeicToStr(v.condVeic));
    t("J23", "cMod", 0, 6, v.cMod);
    // Colour code, capacity and restriction do not exist in the old layout, so they are left out
    // even when the model has them.
    if (!antigo) {
        t("J24", "cCorDENATRAN", 0, 2, v.cCorDENATRAN);
        n("J25", "lota", 1, 3, v.lota);
        n("J26", "tpRest", 1, 1, v.tpRest);
    }
    Gerador.wGrupo(QStringLiteral("/veicProd"));
}

// Writes one med group per entry. From version 4 it carries the ANVISA code and the reason for
// exemption; before that it carries the lot data. The maximum consumer price closes the group in
// both.
void TNFeW::GerarGrupoMed(const TProd& prod)
{
    for (const TmedCollectionItem& m : prod.med) {
        Gerador.wGrupo(QStringLiteral("med"), QStringLiteral("K01"));
        if (versaoAPartirDe(4)) {
            const QString descricao = QStringLiteral("Código de Produto da ANVISA");
            texto(QStringLiteral("K01a"), QStringLiteral("cProdANVISA"), 6, 13, 1, m.cProdANVISA, descricao);
            // A length of six is accepted only for the word "ISENTO". "123456" therefore raises
            // the alert, while a thirteen-digit registration does not reach it. Other lengths are
            // left to the 6 to 13 range passed above.
            if (m.cProdANVISA.size() == 6 && m.cProdANVISA != QLatin1String("ISENTO"))
                alerta(QStringLiteral("K01a"), QStringLiteral("cProdANVISA"), descricao,
                    QStringLiteral("Valor inválido."));
            texto(QStringLiteral("K01b"), QStringLiteral("xMotivoIsencao"), 1, 255, 0, m.xMotivoIsencao,
                QStringLiteral("Motivo da isenção da ANVISA"));
        } else {
            texto(QStringLiteral("K02"), QStringLiteral("nLote"), 1, 20, 1, m.nLote,
                QStringLiteral("Número do lote do medicamento"));
            decimal(TTipoCampoXML::tcDec3, QStringLiteral("K03"), QStringLiteral("qLote"), 0, 11, 1, m.qLote,
                QStringLiteral("Quantidade de produtos no lote"));
            data(QStringLiteral("K04"), QStringLiteral("dFab"), 1, m.dFab, QStringLiteral("Data de fabricação"));
            data(QStringLiteral("K05"), QStringLiteral("dVal"), 1, m.dVal, QStringLiteral("Data de validade"));
        }
        decimal(TTipoCampoXML::tcDec2, QStringLiteral("K06"), QStringLiteral("vPMC"), 0, 15, 1, m.vPMC,
            QStringLiteral("Preço Máximo ao Consumidor"));
        Gerador.wGrupo(QStringLiteral("/med"));
    }
    // From version 4 a product takes a single med group, because its lots have moved to rastro.
    // Older layouts repeat med for each lot, hence the limit of 500.
    alertaOcorrencias(prod.med.Count(), versaoAPartirDe(4) ? 1 : 500, QStringLiteral("K01"), QStringLiteral("med"), {});
}

// Writes one arma group per weapon. All fields are compulsory, so the serial numbers of both the
// weapon and the barrel are expected for each entry.
void TNFeW::GerarGrupoArma(const TProd& prod)
{
    for (const TarmaCollectionItem& a : prod.arma) {
        Gerador.wGrupo(QStringLiteral("arma"), QStringLiteral("L01"));
        texto(QStringLiteral("L02"), QStringLiteral("tpArma"), 1, 1, 1, tpArmaToStr(a.tpArma),
            QStringLiteral("Indicador do tipo de arma de fogo"));
        texto(QStringLiteral("L03"), QStringLiteral("nSerie"), 1, 15, 1, a.nSerie,
            QStringLiteral("Número de série da arma"));
        texto(QStringLiteral("L04"), QStringLiteral("nCano"), 1, 15, 1, a.nCano,
            QStringLiteral("Numero de série do cano"));
        texto(QStringLiteral("L05"), QStringLiteral("descr"), 1, 256, 1, a.descr, QStringLiteral("Descrição completa"));
        Gerador.wGrupo(QStringLiteral("/arma"));
    }
    alertaOcorrencias(prod.arma.Count(), 500, QStringLiteral("L01"), QStringLiteral("arma"), {});
}

// Writes the fuel group. The caller has already checked that cProdANP is above zero. Two decisions
// shape the content: version 4 replaces the natural gas percentage with the ANP description, and
// layouts before version 2 may carry the old ICMS groups.
void TNFeW::GerarGrupoComb(const TComb& comb)
{
    Gerador.wGrupo(QStringLiteral("comb"), QStringLiteral("L01"));
    inteiro(QStringLiteral("L102"), QStringLiteral("cProdANP"), 9, 9, 1, comb.cProdANP,
        QStringLiteral("Código do produto ANP"));
    if (versaoAPartirDe(4)) {
        texto(QStringLiteral("LA03"), QStringLiteral("descANP"), 2, 95, 1, comb.descANP,
            QStringLiteral("Descrição do produto conforme ANP"));
        // Only this product code gets the split by origin; other fuels go from the description
        // straight to CODIF.
        if (comb.cProdANP == kGLP) {
            // A share of exactly 100 is written with two places and may be left out.
            const auto percentual
                = [this](const char* id, const char* tag, const Decimal& valor, const char* descricao) {
                      // A share of 100 is passed with two decimals and occurrence 0. A share of
                      // 33.3333 takes the other branch, with four decimals and occurrence 1, and
                      // so does 0, which is therefore treated as a compulsory value.
                      if (valor == Decimal(100))
                          decimal(TTipoCampoXML::tcDec2, QLatin1String(id), QLatin1String(tag), 1, 7, 0, valor,
                              QString::fromUtf8(descricao));
                      else
                          decimal(TTipoCampoXML::tcDec4, QLatin1String(id), QLatin1String(tag), 1, 7, 1, valor,
                              QString::fromUtf8(descricao));
                  };
            // The descriptions hold accented letters, so the helper decodes them as UTF-8, while
            // ids and tags are plain ASCII. Reading the descriptions as Latin-1 would garble words
            // such as "petróleo".
            percentual("LA03a", "pGLP", comb.pGLP, "Percentual do GLP derivado do petróleo");
            percentual("LA03b", "pGNn", comb.pGNn, "Percentual de gás natural nacional");
            percentual("LA03c", "pGNi", comb.pGNi, "Percentual de gás natural importado");
            dec2(QStringLiteral("LA03d"), QStringLiteral("vPart"), 15, 1, comb.vPart,
                QStringLiteral("Valor de partida"));
        }
    } else {
        decimal(TTipoCampoXML::tcDec4, QStringLiteral("L102a"), QStringLiteral("pMixGN"), 0, 6, 0, comb.pMixGN,
            QStringLiteral("Percentual de Gás Natural"));
    }
    // Tested here because the field is passed with occurrence 1: without the condition a blank
    // CODIF would be handled as a missing compulsory value.
    if (!aparar(comb.CODIF).isEmpty())
        Gerador.wCampo(TTipoCampoXML::tcDigitos, QStringLiteral("L103"), QStringLiteral("CODIF"), 0, 21, 1, comb.CODIF,
            QStringLiteral("Código de autorização / registro do CODIF"));
    // Zero means not informed. The field is compulsory once its value differs from zero, so the
    // test has to stay outside the call.
    if (!comb.qTemp.isZero())
        decimal(TTipoCampoXML::tcDec4, QStringLiteral("L104"), QStringLiteral("qTemp"), 1, 16, 1, comb.qTemp,
            QStringLiteral("Quantidade de combustível faturada à temperatura ambiente"));
    // True when at least one of the eight old ICMS amounts is above zero. Zeros and negative
    // amounts do not count.
    const bool valoresAntigos = comb.ICMSComb.vBCICMS.positivo() || comb.ICMSComb.vICMS.positivo()
        || comb.ICMSComb.vBCICMSST.positivo() || comb.ICMSComb.vICMSST.positivo()
        || comb.ICMSInter.vBCICMSSTDest.positivo() || comb.ICMSInter.vICMSSTDest.positivo()
        || comb.ICMSCons.vBCICMSSTCons.positivo() || comb.ICMSCons.vICMSSTCons.positivo();
    // From version 2 on this always holds, whatever amounts the model carries. In earlier layouts,
    // old ICMS amounts keep this block out, and the consumption UF then comes from ICMSCons.
    if (versaoAPartirDe(2) || !valoresAntigos) {
        const QString descricaoUF = QStringLiteral("Sigla da UF de consumo");
        texto(QStringLiteral("L120"), QStringLiteral("UFCons"), 2, 2, 1, comb.UFCons, descricaoUF);
        if (!ValidarUF(comb.UFCons))
            alertaInvalido(QStringLiteral("L120"), QStringLiteral("UFcons"), descricaoUF);
        GerarGrupoCIDE(comb.CIDE);
        // The pump reading is a single record, and a nozzle number above zero is what marks it as
        // filled.
        if (comb.encerrante.nBico > 0)
            GerarGrupoEncerrante(comb.encerrante);
        decimal(TTipoCampoXML::tcDec4, QStringLiteral("LA17"), QStringLiteral("pBio"), 1, 7, 0, comb.pBio,
            QStringLiteral("Percentual do índice de mistura do Biodiesel"));
        GerarGrupoOrigComb(comb);
    }
    // Limited to layouts before version 2. In later ones the old ICMS amounts are not written,
    // even if the model has them.
    if (!versaoAPartirDe(2) && (valoresAntigos || !comb.ICMSCons.UFCons.isEmpty()))
        GerarGrupoICMSCombAntigo(comb);
    Gerador.wGrupo(QStringLiteral("/comb"));
}

// Writes the CIDE group only when there is something to declare. It is used by GerarGrupoComb and
// by the old ICMS path, so a change here affects both layouts.
void TNFeW::GerarGrupoCIDE(const TCIDE& cide)
{
    // One positive value is enough to write all three fields: a base of 10 with rate and amount at
    // 0 still yields the complete group.
    if (!cide.qBCProd.positivo() && !cide.vAliqProd.positivo() && !cide.vCIDE.positivo())
        return;
    Gerador.wGrupo(QStringLiteral("CIDE"), QStringLiteral("L105"));
    decimal(TTipoCampoXML::tcDec4, QStringLiteral("L106"), QStringLiteral("qBCProd"), 1, 16, 1, cide.qBCProd,
        QStringLiteral("BC da CIDE"));
    decimal(TTipoCampoXML::tcDec4, QStringLiteral("L107"), QStringLiteral("vAliqProd"), 1, 15, 1, cide.vAliqProd,
        QStringLiteral("Valor da alíquota (em reais)"));
    dec2(QStringLiteral("L108"), QStringLiteral("vCIDE"), 15, 1, cide.vCIDE, QStringLiteral("Valor da CIDE"));
    Gerador.wGrupo(QStringLiteral("/CIDE"));
}

// Writes the meter readings of the pump. The caller guarantees nBico above zero. Nozzle and tank
// are compulsory while the pump number is optional, and both readings keep three decimals.
void TNFeW::GerarGrupoEncerrante(const Tencerrante& enc)
{
    Gerador.wGrupo(QStringLiteral("encerrante"), QStringLiteral("LA11"));
    inteiro(QStringLiteral("LA12"), QStringLiteral("nBico"), 1, 3, 1, enc.nBico, QStringLiteral("Numero do Bico"));
    inteiro(QStringLiteral("LA13"), QStringLiteral("nBomba"), 1, 3, 0, enc.nBomba, QStringLiteral("Numero da Bomba"));
    inteiro(
        QStringLiteral("LA14"), QStringLiteral("nTanque"), 1, 3, 1, enc.nTanque, QStringLiteral("Numero do Tanque"));
    decimal(TTipoCampoXML::tcDec3, QStringLiteral("LA15"), QStringLiteral("vEncIni"), 1, 15, 1, enc.vEncIni,
        QStringLiteral("Valor do Encerrante no ínicio do abastecimento"));
    decimal(TTipoCampoXML::tcDec3, QStringLiteral("LA16"), QStringLiteral("vEncFin"), 1, 15, 1, enc.vEncFin,
        QStringLiteral("Valor do Encerrante no final do abastecimento"));
    Gerador.wGrupo(QStringLiteral("/encerrante"));
}

// Writes one origComb group per origin of the fuel: the import indicator, the numeric UF code and
// the share that came from there. The shares are written as given, with no check that they add up
// to 100.
void TNFeW::GerarGrupoOrigComb(const TComb& comb)
{
    for (const TorigCombCollectionItem& o : comb.origComb) {
        Gerador.wGrupo(QStringLiteral("origComb"), QStringLiteral("LA18"));
        texto(QStringLiteral("LA19"), QStringLiteral("indImport"), 1, 1, 1, indImportToStr(o.indImport),
            QStringLiteral("Indicador de importação"));
        inteiro(QStringLiteral("LA20"), QStringLiteral("cUFOrig"), 2, 2, 1, o.cUFOrig, QStringLiteral("UF de origem"));
        decimal(TTipoCampoXML::tcDec4, QStringLiteral("LA21"), QStringLiteral("pOrig"), 1, 7, 1, o.pOrig,
            QStringLiteral("Percentual originário para a UF"));
        Gerador.wGrupo(QStringLiteral("/origComb"));
    }
    // Up to thirty origins are expected for each fuel item; the check comes after all of them are
    // written.
    alertaOcorrencias(comb.origComb.Count(), 30, QStringLiteral("LA18"), QStringLiteral("origComb"), {});
}

// Writes the ICMS groups of fuel for layouts before version 2. ICMSComb has no condition of its
// own, so its four amounts are written even when all are zero and only another group has data.
void TNFeW::GerarGrupoICMSCombAntigo(const TComb& comb)
{
    GerarGrupoCIDE(comb.CIDE);
    Gerador.wGrupo(QStringLiteral("ICMSComb"), QStringLiteral("L109"));
    dec2(QStringLiteral("L110"), QStringLiteral("vBCICMS"), 15, 1, comb.ICMSComb.vBCICMS);
    dec2(QStringLiteral("L111"), QStringLiteral("vICMS"), 15, 1, comb.ICMSComb.vICMS);
    dec2(QStringLiteral("L112"), QStringLiteral("vBCICMSST"), 15, 1, comb.ICMSComb.vBCICMSST);
    dec2(QStringLiteral("L113"), QStringLiteral("vICMSST"), 15, 1, comb.ICMSComb.vICMSST);
    Gerador.wGrupo(QStringLiteral("/ICMSComb"));
    // The interstate group needs at least one positive amount; the other is then written along
    // with it, even if zero.
    if (comb.ICMSInter.vBCICMSSTDest.positivo() || comb.ICMSInter.vICMSSTDest.positivo()) {
        Gerador.wGrupo(QStringLiteral("ICMSInter"), QStringLiteral("L114"));
        dec2(QStringLiteral("L115"), QStringLiteral("vBCICMSSTDest"), 15, 1, comb.ICMSInter.vBCICMSSTDest);
        dec2(QStringLiteral("L116"), QStringLiteral("vICMSSTDest"), 15, 1, comb.ICMSInter.vICMSSTDest);
        Gerador.wGrupo(QStringLiteral("/ICMSInter"));
    }
    const TICMSCons& cons = comb.ICMSCons;
    // A consumption UF alone is enough to open this group, in which case both amounts are written
    // as zero. The opposite also happens: amounts without a UF open it, and the UF is then
    // validated while empty.
    if (cons.vBCICMSSTCons.positivo() || cons.vICMSSTCons.positivo() || !cons.UFCons.isEmpty()) {
        Gerador.wGrupo(QStringLiteral("ICMSCons"), QStringLiteral("L117"));
        dec2(QStringLiteral("L118"), QStringLiteral("vBCICMSSTCons"), 15, 1, cons.vBCICMSSTCons);
        dec2(QStringLiteral("L119"), QStringLiteral("vICMSSTCons"), 15, 1, cons.vICMSSTCons);
        texto(QStringLiteral("L120"), QStringLiteral("UFCons"), 2, 2, 1, cons.UFCons,
            QStringLiteral("Sigla da UF de consumo"));
        if (!ValidarUF(cons.UFCons))
            alertaInvalido(QStringLiteral("L120"), QStringLiteral("UFcons"), QStringLiteral("Sigla da UF de consumo"));
        Gerador.wGrupo(QStringLiteral("/ICMSCons"));
    }
}

} // namespace pellurix::dfe::nfe
