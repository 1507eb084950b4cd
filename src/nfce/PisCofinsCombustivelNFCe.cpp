/*
 * Fills the PIS and COFINS groups of an NFC-e item, chooses its CEST and fills its fuel (ANP)
 * group. The tax amounts arrive already worked out and are rounded and placed here according to
 * the CST's family, not calculated from base and rate. The CEST choice leans on the fuel CFOP
 * test, and the fuel group stops the emission with an exception when the product lacks usable ANP
 * data. Nothing is kept between calls: results go into the item passed in or into the return
 * value.
 */
#include "nfce/PisCofinsCombustivelNFCe.h"

#include "dfe/core/tabelas/Conversao.h"
#include "shared/core/Erros.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix {

namespace {

// Halves go up at the second decimal: 2.345 becomes 2.35.
Decimal centavosPisCofinsCombustivelNFCe(const Decimal& v)
{
    return v.arredondado(2, Arredondamento::MeioParaCima);
}

// The comparison is exact, so a code with blanks around it matches nothing; trimming is the
// caller's part.
bool em(const QString& codigo, std::initializer_list<const char*> lista)
{
    for (const char* c : lista)
        if (codigo == QLatin1String(c))
            return true;
    return false;
}

} // namespace

void PreenchePisCofinsNFCe(const PisCofinsItemNFCe& p, dfe::nfe::TDetCollectionItem& item)
{
    const QString c = p.cst.trimmed();
    const bool tributado = em(c, { "01", "02" });
    const bool quantidade = em(c, { "03" });
    const bool sem = em(c, { "04", "06", "07", "08", "09" });
    const bool outros = em(c,
        { "49", "50", "51", "52", "53", "54", "55", "56", "60", "61", "62", "63", "64", "65", "66", "67", "70", "71",
            "72", "73", "74", "75", "98", "99" });
    // Leaves before either group is touched, so an unlisted code does not even have its CST
    // written.
    if (!tributado && !quantidade && !sem && !outros)
        return;
    auto& pis = item.Imposto.PIS;
    auto& cofins = item.Imposto.COFINS;
    bool ok = false;
    pis.CST = dfe::StrToCSTPIS(ok, c);
    cofins.CST = dfe::StrToCSTCOFINS(ok, c);
    // These families carry the CST alone, without base, rate or amount.
    if (sem)
        return;
    const Decimal vPis = centavosPisCofinsCombustivelNFCe(p.valorPis);
    const Decimal vCofins = centavosPisCofinsCombustivelNFCe(p.valorCofins);
    // CST 03 is taxed by quantity: quantity and unit rate go out as zero and just the amounts are
    // carried.
    if (quantidade) {
        pis.qBCProd = Decimal();
        pis.vAliqProd = Decimal();
        pis.vPIS = vPis;
        cofins.qBCProd = Decimal();
        cofins.vAliqProd = Decimal();
        cofins.vCOFINS = vCofins;
        return;
    }
    const Decimal zero;
    // The zeroed base wins over everything; next comes the item's own base, and the discounted
    // value steps in when that base is not above zero. With basePis 0 and valorComDesconto 89.90,
    // vBC is 89.90.
    pis.vBC = p.baseZerada ? zero : centavosPisCofinsCombustivelNFCe(p.basePis > zero ? p.basePis : p.valorComDesconto);
    pis.pPIS = centavosPisCofinsCombustivelNFCe(p.aliquotaPis);
    pis.vPIS = vPis;
    cofins.vBC = p.baseZerada ? zero : centavosPisCofinsCombustivelNFCe(p.baseCofins > zero ? p.baseCofins : p.valorComDesconto);
    cofins.pCOFINS = centavosPisCofinsCombustivelNFCe(p.aliquotaCofins);
    cofins.vCOFINS = vCofins;
    if (outros) {
        pis.qBCProd = zero;
        pis.vAliqProd = zero;
        cofins.qBCProd = zero;
        cofins.vAliqProd = zero;
    }
}

// Expects bare digits: "5656" falls in 5650 to 5666 and is fuel, while "5.656" does not convert
// and gives false.
bool CfopCombustivelNFCe(const QString& cfopDigitos)
{
    bool ok = false;
    const int n = cfopDigitos.toInt(&ok);
    if (!ok)
        return false;
    const auto entre = [n](int a, int b) { return n >= a && n <= b; };
    return entre(1650, 1653) || entre(1658, 1664) || entre(2650, 2653) || entre(2658, 2664) || entre(3650, 3653)
        || entre(5650, 5666) || entre(6650, 6666) || n == 7650 || n == 7651 || n == 7654;
}

QString CestItemNFCe(const QString& cfopDigitos, const Decimal& icmsSubstDocumento, const QString& cst,
    const QString& csosn, bool arquivoUsarCestNao)
{
    const bool pode = CfopCombustivelNFCe(cfopDigitos) || !icmsSubstDocumento.isZero()
        || em(cst, { "10", "30", "60", "70", "90" }) || em(csosn, { "201", "202", "203", "500", "900" });
    // These refusals outrank the grounds above: a fuel CFOP still gets no CEST when the item is
    // CST 90 with CSOSN 900.
    if (!pode || arquivoUsarCestNao || (cst == QStringLiteral("90") && csosn == QStringLiteral("900")))
        return {};
    return QStringLiteral("2400100");
}

void PreencheCombustivelNFCe(const QString& codigoProduto, const AnpProdutoNFCe& anp, const QString& ufEmpresa,
    dfe::nfe::TDetCollectionItem& item)
{
    const QString codigo = anp.codigo.trimmed();
    // A product with a description but no code passes this test and is stopped below, where the
    // blank code fails to convert.
    if (codigo.isEmpty() && anp.descricao.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("O produto: ") + codigoProduto + QStringLiteral(" - ") + item.Prod.xProd
                + QStringLiteral(" não possui dados da ANP cadastrados. Por favor realize o cadastro das informações "
                                 "de ANP no cadastro do produto. O envio da NFCe não será realizado até que os dados "
                                 "sejam devidamente cadastrados."),
            QStringLiteral("INFORMAÇÕES ANP AUSENTES NO CADASTRO DO PRODUTO"), MsgErro, 16);
        // The text is blank because the box above has already told the user the cause.
        throw Erro(QString());
    }
    auto& comb = item.Prod.comb;
    if (codigo == QStringLiteral("210203001")) { // LPG
        comb.pGLP = Decimal(60);
        comb.pGNn = Decimal(40);
        item.Prod.uTrib = QStringLiteral("KG");
    }
    bool ok = false;
    comb.cProdANP = codigo.toInt(&ok);
    if (!ok)
        throw Erro(QStringLiteral("\"%1\" não é um código ANP válido.").arg(codigo));
    comb.descANP = anp.descricao;
    comb.UFCons = ufEmpresa;
}

} // namespace pellurix
