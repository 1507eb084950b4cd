/*
 * Fills the product group of each item and makes the items add up to the NF's header.
 * Alimenta_Itens first goes through the rows to find the gross sum and the header's residue, then
 * shares freight, insurance, expenses and substitution over them, and last builds one document
 * entry per row with a product code. For each entry it leaves the item's codes, goods value,
 * discount and row in PreenchimentoNF, from where the tax step takes them. The additional
 * information comes after the taxes, because a transfer of ICMS credit rewrites what they put in
 * the entry.
 */
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/modelo/NFe.h"
#include "nfe/emission/PreenchimentoNF.h"
#include "nfe/entry/RateioNF.h"
#include "nfe/entry/RegrasImpostos.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Acentos.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"

#include <algorithm>

// The items: product group, barcodes, fuel, import data, the apportioned header values and the residues the
// last item absorbs, so that the items add up to what the NF holds.
namespace pellurix::nfe {
namespace {
using namespace dfe;
using namespace dfe::nfe;


// Written as bare digits between bars, so a CFOP must go through DigitosCFOP before it is looked
// up here.
const QString kCFOPsCombustivel = QStringLiteral(
    "|1650|1651|1652|1653|1658|1659|1660|1661|1662|1663|1664|2650|2651|2652|2653|2658|2659|2660|2661|2662|2663|2664|"
    "3650|3651|3652|3653|5650|5651|5652|5653|5654|5655|5656|5657|5658|5659|5660|5661|5662|5663|5664|5665|5666|6650|"
    "6651|6652|6653|6654|6655|6656|6657|6658|6659|6660|6661|6662|6663|6664|6665|6666|7650|7651|7654|");

// Up to `maximo` places, at least `minimo`, as many as the value has.
Decimal casas(const Decimal& v, int minimo, int maximo)
{
    // Trailing zeros are dropped and then restored up to the minimum: with 2 to 10 places 12.5
    // gives 12.50 and 1.23456 stays as it is; with 0 to 4 places 3.0000 gives 3.
    const Decimal r = v.arredondado(maximo, Arredondamento::MeioParaCima).normalizado();
    return r.escala() < minimo ? r.comEscala(minimo) : r;
}

QString perguntar(const QString& rotulo, const QString& proposta)
{
    // Starts as the proposal, so that a dialog which leaves it untouched gives the proposed text.
    QString resposta = proposta;
    Exibe_DialogoBox(t("VOCÊ INFORMOU CFOP DE PETRÓLEO OU DERIVADOS"), rotulo, proposta, 9, QString(), false, false,
        QString(), resposta);
    return resposta;
}

Decimal numeroOuZero(const QString& texto)
{
    // Text that cannot be read as a number counts as zero and lets the filling go on, unlike
    // InteiroExigido, which stops it.
    return lerNumero(texto.trimmed()).value_or(Decimal());
}

// Asks the user for the fuel data the sale does not hold. Apart from the product code, the answers
// are kept in p and proposed again for the next fuel item.
void combustivel(PreenchimentoNF& p, TProd& prod, const QString& codigo)
{
    const QString anp
        = perguntar(t("Então digite o [Codigo de produto da ANP] para o item ") + codigo, QStringLiteral("620505001"));
    prod.comb.cProdANP = InteiroExigido(anp, QStringLiteral("cProdANP_LA02"));
    p.descANP = perguntar(t("Então digite o [DESCRICAO do produto conforme ANP] para o item ") + codigo, p.descANP);
    prod.comb.descANP = p.descANP;
    // The three extra questions belong to this one product code; for others the fields are left
    // alone.
    if (anp.trimmed() == QLatin1String("210203001")) {
        p.pGLP = perguntar(t("Então digite o [Percentual de GLP] para o item "), p.pGLP);
        p.pGNn = perguntar(t("Então digite o [Percentual de Gás Natural Nacional] para o item "), p.pGNn);
        p.vPart = perguntar(t("Então digite o [Valor de Partida] para o item "), p.vPart);
        prod.comb.pGLP = numeroOuZero(p.pGLP);
        prod.comb.pGNn = numeroOuZero(p.pGNn);
        prod.comb.vPart = numeroOuZero(p.vPart);
    }
    prod.comb.UFCons = p.conjuntos.venNF.txt(QStringLiteral("ESTADO_CLI")).trimmed();
}

// Adds one import declaration with a single addition to the item. The caller checks beforehand
// that the row is not empty.
void importacao(TProd& prod, const LinhaNF& di)
{
    TDICollectionItem& d = prod.DI.New();
    d.nDI = di.txt(QStringLiteral("NDI"));
    d.dDI = di.data(QStringLiteral("DDI"));
    d.xLocDesemb = di.txt(QStringLiteral("XLOCDESEMB"));
    d.UFDesemb = di.txt(QStringLiteral("UFDESEMB"));
    d.dDesemb = di.data(QStringLiteral("DDESEMB"));
    d.tpViaTransp = Converte(StrToTipoViaTransp, di.txt(QStringLiteral("TPVIATRANSP")));
    d.tpIntermedio = Converte(StrToTipoIntermedio, di.txt(QStringLiteral("TPINTERMEDIO")));
    d.cExportador = di.txt(QStringLiteral("CEXPORTADOR"));
    d.vAFRMM = di.dec(QStringLiteral("VAFRMM"));
    d.CNPJ = Digitos(di.txt(QStringLiteral("CNPJ")));
    d.UFTerceiro = di.txt(QStringLiteral("UFTERCEIRO"));
    TAdiCollectionItem& a = d.adi.New();
    // Text that is not a number gives 0 here instead of an error.
    a.nAdicao = di.txt(QStringLiteral("NADICAO")).toInt();
    a.nSeqAdic = di.txt(QStringLiteral("NSEQADI")).toInt();
    a.cFabricante = di.txt(QStringLiteral("CFABRICANTE"));
}

bool sobSubstituicao(const PreenchimentoNF& p, const QString& cfop)
{
    if (Esta_Na_Lista(cfop, kCFOPsCombustivel))
        return true;
    // The substitution value is that of the whole NF: when it is not zero, all its items pass this
    // test whatever their own code.
    const Decimal st = p.conjuntos.venNF.dec(QStringLiteral("VR_ICMS_SUB"));
    return !st.isZero() || Esta_Na_Lista(p.cstItem, QStringLiteral("|10|30|60|70|90|"))
        || Esta_Na_Lista(p.csosnItem, QStringLiteral("|201|202|203|500|900|"));
}

} // namespace

// Expects issuer and recipient to be filled already, because the tax step called for each item
// reads them. The sums left in p are what the later totals are made from.
void Alimenta_Itens(PreenchimentoNF& p)
{
    const ConjuntosNF& c = p.conjuntos;
    const LinhaNF& basic = c.venBasic;
    const LinhaNF& nf = c.venNF;
    const int totalLinhas = int(c.itens.size());

    // The header's cent residue and the goods' gross sum, before the loop.
    Decimal bruto, descontos;
    for (const LinhaNF& item : c.itens) {
        const Decimal total = item.dec(QStringLiteral("VALOR_TOTAL"));
        const Decimal liquido = item.dec(QStringLiteral("VALOR_TOTAL_COM_DESCONTO"));
        bruto += total;
        p.somaLiquidaItens += liquido;
        // Rounded item by item, in the same way as the discount worked out in the loop below when
        // none was saved.
        descontos += Arredonda_Casas(2, total - liquido);
        const QString cfop = DigitosCFOP(item.txt(QStringLiteral("CFOP_ITENS")));
        // These two service CFOPs stay out of the gross goods sum, which the last item is compared
        // with.
        if (cfop != QLatin1String("5933") && cfop != QLatin1String("6933"))
            p.somaBrutaMercadorias += total;
    }
    // The net total also holds the NF's ICMS-ST, insurance and other expenses: they are no rounding residue.
    p.residuoCabecalho = basic.dec(QStringLiteral("VR_TOTAL_LIQUIDO")) - nf.dec(QStringLiteral("VR_IPI"))
        - nf.dec(QStringLiteral("VR_ICMS_SUB")) - nf.dec(QStringLiteral("SEGURO"))
        - nf.dec(QStringLiteral("DESPESAS_ACESSORIAS")) - (bruto - descontos + basic.dec(QStringLiteral("FRETE")));
    // A residue beyond a cent per item is no rounding of the items either (FCP-ST, a typed net total).
    if (p.residuoCabecalho.abs() > Decimal::fromUnidades(c.itens.size(), 2))
        p.residuoCabecalho = Decimal();
    // The sums start from zero here, after the first pass and before the item loop that adds to
    // them.
    p.somaDescontos = p.somaBC = p.somaICMS = p.somaIPI = p.somaPIS = p.somaCOFINS = p.somaII = Decimal();

    p.simplesSemDifal = p.config(QStringLiteral("NFE_SIMPLES_SEM_DIFAL")) == QLatin1String("S")
        && p.config(QStringLiteral("Nota_Fiscal_Eletronica_CRT")) == QLatin1String("1");
    p.arredondaICMS = p.config(QStringLiteral("NFE_ARRED_TRUNC_ICMS")) == QLatin1String("A");
    p.truncaIPI = p.config(QStringLiteral("NFE_ARRED_TRUNC_IPI")) == QLatin1String("T");
    const bool devolucao = p.devolucao();
    // The NF's freight, insurance and other expenses shared by the items' values.
    QList<Decimal> valores;
    // One value for every row, even those without a product code, so that the shares can be found
    // by row number.
    for (const LinhaNF& item : c.itens)
        valores << item.dec(QStringLiteral("VALOR_TOTAL"));
    p.fretes = Rateio_Proporcional_NF(basic.dec(QStringLiteral("FRETE")), valores);
    p.seguros = Rateio_Proporcional_NF(nf.dec(QStringLiteral("SEGURO")), valores);
    p.outras = Rateio_Proporcional_NF(nf.dec(QStringLiteral("DESPESAS_ACESSORIAS")), valores);
    QList<Decimal> pesosST;
    const bool simples = nf.txt(QStringLiteral("CRT")).trimmed() == QLatin1String("1");
    // Rows whose code has no substitution weigh zero. With rows of 100.00, 300.00 and 100.00, the
    // second without substitution, a base of 260.00 is shared as 130.00, 0.00 and 130.00.
    for (const LinhaNF& item : c.itens)
        pesosST << (Codigo_Com_ST_NF(simples, item.txt(QStringLiteral("SITUACAO_TRIB")), item.txt(QStringLiteral("CSOSN")))
                ? item.dec(QStringLiteral("VALOR_TOTAL"))
                : Decimal());
    p.basesST = Rateio_Proporcional_NF(nf.dec(QStringLiteral("BASE_CALC_ICMS_SUB")), pesosST);
    p.valoresST = Rateio_Proporcional_NF(nf.dec(QStringLiteral("VR_ICMS_SUB")), pesosST);
    // The discounts the save spread over the items add up to the NF's; rows written elsewhere carry none.
    const bool descontosGravados = !c.itens.isEmpty()
        && std::all_of(c.itens.cbegin(), c.itens.cend(),
            [](const LinhaNF& item) { return !item.valor(QStringLiteral("DESCONTO_I17")).isNull(); });
    TNFe& nfe = p.nfe();
    // Two counters: contador numbers the entries written, linha the rows read. A row without a
    // product code advances only the second, so shares are taken by linha and nItem comes from
    // contador.
    int contador = 0;
    int linha = -1;
    for (const LinhaNF& item : c.itens) {
        ++linha;
        const QString codigo = item.txt(QStringLiteral("CODIGO_PRODUTO")).trimmed();
        if (codigo.isEmpty())
            continue;
        TDetCollectionItem& det = nfe.Det.New();
        TProd& prod = det.Prod;
        prod.nItem = ++contador;
        const bool ultimo = contador == totalLinhas;
        prod.cProd = codigo.left(12);

        const LinhaNF& produto = p.produto(codigo);

        // Barcode: only a product flagged to send it, never when the branch says never, never an in-store code.
        QString ean = QStringLiteral("SEM GTIN");
        if (produto.txt(QStringLiteral("ENVIAR_COD_BAR_SEFAZ")) == QLatin1String("S"))
            ean = item.txt(QStringLiteral("CODIGO_BARRA")).remove(QLatin1Char(' '));
        // Runs after the product's own choice and overrides it. An empty code also becomes "SEM
        // GTIN", so the field is never left blank.
        if (p.nuncaEnviarCodBarras || ean.startsWith(QLatin1Char('2')) || ean.isEmpty())
            ean = QStringLiteral("SEM GTIN");
        prod.cEAN = ean.trimmed();
        prod.xProd = Remove_Caracteres_Indesejaveis(
            QStringLiteral("xProd_I04"), produto.txt(QStringLiteral("NOME")).left(120).trimmed());

        const LinhaNF di = p.empresaDadosImportacao ? p.produtoDI(codigo) : LinhaNF();
        if (!di.vazia())
            importacao(prod, di);
        prod.NCM = item.txt(QStringLiteral("NCM")).trimmed();
        // The last two digits of the three-digit code: "060" gives "60". The first one, the
        // origin, is read by the tax step.
        p.cstItem = item.txt(QStringLiteral("SITUACAO_TRIB")).trimmed().mid(1, 2);
        p.csosnItem = item.txt(QStringLiteral("CSOSN")).trimmed();

        const Decimal valorTotal = item.dec(QStringLiteral("VALOR_TOTAL"));
        const QString cfopTexto = item.txt(QStringLiteral("CFOP_ITENS"));
        // Must be set before the CEST is decided, which depends on it for codes 90 and 900.
        p.stItem = p.valoresST.value(linha);
        p.cfopItem = DigitosCFOP(cfopTexto);

        if (sobSubstituicao(p, p.cfopItem)) {
            // These two codes may come with or without substitution, so they get the CEST only
            // when the item has a share of it; the other cases get it at once.
            const bool depende = p.cstItem == QLatin1String("90") || p.csosnItem == QLatin1String("900");
            if (!depende || p.stItem > Decimal(0))
                prod.CEST = QStringLiteral("2400100");
        }
        prod.CFOP = p.cfopItem;
        if (Esta_Na_Lista(p.cfopItem, kCFOPsCombustivel))
            combustivel(p, prod, codigo);

        prod.uCom = produto.txt(QStringLiteral("MEDIDA")).trimmed();
        // The quantity keeps up to four places and the unit price from two to ten, so 3.5 is
        // stated as 3.5 in one and 3.50 in the other.
        prod.qCom = casas(item.dec(QStringLiteral("QTDE")), 0, 4);
        prod.vUnCom = casas(item.dec(QStringLiteral("VALOR_UNITARIO")), 2, 10);
        const bool servico = p.itemServico(item);
        if (!servico) {
            p.valorMercadoriaItem = valorTotal;
            p.somaArredMercadorias += R2(valorTotal);
        } else {
            // Zero keeps a service out of the goods sums and out of the ICMS operation.
            p.valorMercadoriaItem = Decimal();
        }
        prod.vProd = R2(valorTotal);
        // The taxed unit repeats the commercial one; import data may replace it further down.
        prod.cEANTrib = prod.cEAN;
        prod.uTrib = prod.uCom;
        prod.qTrib = prod.qCom;
        prod.vUnTrib = prod.vUnCom;
        prod.vFrete = p.fretes.value(linha);
        p.somaRateioFrete += p.fretes.value(linha);
        prod.vSeg = p.seguros.value(linha);

        if (descontosGravados) {
            // A saved discount is used as it is, and the header's residue is left out of it.
            p.descontoItem = R2(item.dec(QStringLiteral("DESCONTO_I17")));
        } else {
            p.descontoItem = Arredonda_Casas(2, valorTotal - item.dec(QStringLiteral("VALOR_TOTAL_COM_DESCONTO")));
            // The first item whose discount can bear the residue takes it whole. Gross 100.00 and
            // discounts of 10.01 against a header net of 90.00 leave 0.01, so a discount of 10.01
            // becomes 10.00. A negative residue raises the discount instead, and in both cases it
            // is cleared so that no other item takes it again.
            if (p.residuoCabecalho > Decimal(0) && p.descontoItem >= p.residuoCabecalho) {
                p.descontoItem -= p.residuoCabecalho;
                p.residuoCabecalho = Decimal();
            } else if (p.residuoCabecalho.negativo()) {
                p.descontoItem += p.residuoCabecalho.abs();
                p.residuoCabecalho = Decimal();
            }
        }
        p.somaDescontos += p.descontoItem;
        prod.vDesc = R2(p.descontoItem);

        prod.vOutro = p.outras.value(linha);
        p.somaRateioOutras += p.outras.value(linha);

        if (ultimo && !devolucao && p.somaBrutaMercadorias > Decimal(0)
            && p.somaBrutaMercadorias != p.somaArredMercadorias && !servico) {
            // The last item absorbs what rounding made of the goods: two items of 1.005 sum 2.01
            // but round to 1.01 each, so the last one becomes 1.00. This comes before the taxes
            // because their base starts from the adjusted value.
            const Decimal valor = R2(valorTotal) + (p.somaBrutaMercadorias - p.somaArredMercadorias);
            p.valorMercadoriaItem = valor;
            prod.vProd = valor;
        }
        // Placed after the defaults so as to replace them, and before the taxes, whose bases
        // include the other expenses.
        if (!di.vazia()) {
            prod.uTrib = di.txt(QStringLiteral("UTRIB"));
            prod.vOutro = di.dec(QStringLiteral("VOUTRO"));
            prod.qTrib = di.dec(QStringLiteral("QTRIB"));
            prod.vUnTrib = di.dec(QStringLiteral("VUNTRIB"));
        }
        prod.indTot = TdfxIndTot::itSomaTotalNFe;
        // Tells the tax step which row's share of the substitution base to take.
        p.linhaItem = linha;
        // nItem counts from 1 and Det from 0. The taxes must come before the additional
        // information, which may take the item's ICMS base out of the sum again.
        Alimenta_Impostos_Item(p, prod.nItem - 1, item);
        Alimenta_InfAdicionais_Item(p, prod.nItem - 1, item);
    }
}

void Alimenta_InfAdicionais_Item(PreenchimentoNF& p, int indice, const LinhaNF& item)
{
    TDetCollectionItem& det = p.nfe().Det[indice];
    det.infAdProd = item.txt(QStringLiteral("INFO_COMPLE"));
    // Other items get just their complementary text; from here on the entry is rewritten as a
    // transfer of credit.
    if (!Transferencia_Credito_ICMS(p, DigitosCFOP(item.txt(QStringLiteral("CFOP_ITENS")))))
        return;
    TProd& prod = det.Prod;
    prod.cProd = QStringLiteral("GO90999004");
    prod.xProd = QStringLiteral("TRANSFERENCIA DE Credito DE CHEQUE MORADIA");
    prod.NCM = QStringLiteral("00");
    prod.vUnCom = Decimal();
    prod.vUnTrib = Decimal();
    TICMS& icms = det.Imposto.ICMS;
    // The item leaves the ICMS base it was counted with: the document's base total must match the items
    // (rejection 531).
    p.somaBC -= icms.vBC.valor();
    icms.modBC = TdfxModBC::modBC3;
    icms.pRedBC = icms.vBC = icms.pICMS = Decimal();
    // The ICMS stated is the whole product value, with base and rate at zero.
    icms.vICMS = prod.vProd.valor();
    // Emptied first so that no rate or value from the tax step remains beside the new code.
    det.Imposto.PIS = {};
    det.Imposto.PIS.CST = TdfxCSTPIS::pis99;
    det.Imposto.COFINS = {};
    det.Imposto.COFINS.CST = TdfxCSTCOFINS::cof99;
    // This mark belongs to the document, so a single such item changes it for the whole NF,
    // including the tax tests of the items after it.
    p.nfe().Ide.indFinal = TdfxIndFinal::cfNao;
}

bool Transferencia_Credito_ICMS(const PreenchimentoNF& p, const QString& cfop)
{
    // Purpose, nature and CFOP must all match; an NF with another purpose is ruled out before its
    // nature is read.
    if (p.finalidade() != QLatin1String("3"))
        return false;
    const QString natureza = p.conjuntos.venNF.txt(QStringLiteral("NAT_OPERACAO")).trimmed();
    const bool nova = p.naturezaNova();
    // The nature is compared by the numbering in use: 240 as a number in the new one, exactly "2"
    // in the other. Text that is not a number gives 0 and does not match.
    const bool transferencia = nova ? natureza.toInt() == 240 : natureza == QLatin1String("2");
    return transferencia && Esta_Na_Lista(cfop, QStringLiteral("|5601|5602|6949|"));
}

} // namespace pellurix::nfe
