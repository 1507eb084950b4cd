/*
 * Checks that the NFC-e item and total calculations produce a document the official schemas
 * accept. Two sale lines go through the discount, ICMS, PIS/COFINS and approximate-tax functions
 * into the items of a base note, while the same figures gather in a totals record. That record
 * then fills the note's totals, which are compared with hand-worked amounts before the note is
 * written, signed and validated.
 */
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfe/tests/CatalogoNFe.h"
#include "nfce/PisCofinsCombustivelNFCe.h"
#include "nfce/RegrasItemNFCe.h"
#include "nfce/TotaisNFCe.h"
#include "nfce/TributacaoICMS.h"
#include "testsupport/Literais.h"

#include <gtest/gtest.h>

// A namespace of its own: the NF-e core's names brought in here do not reach the other tests built with this one.
namespace pellurix::esquema_nfce {
namespace {

using namespace dfe::nfe;

using ::pellurix::teste::d;

// Rounds half up and swaps the point for a comma, the form in which the ICMS values are handed
// over: 5.126 becomes "5,13".
QString texto(const Decimal& v, int casas = 2)
{
    return v.arredondado(casas, Arredondamento::MeioParaCima).toString().replace(QLatin1Char('.'), QLatin1Char(','));
}

// The items' ICMS, PIS and COFINS and the note's totals as the NFC-e core fills them, written by the NF-e
// writer and signed: the official schemas of both package series accept the document.
TEST(EsquemaNFCe, ItensETotaisPreenchidosValidamNoEsquema)
{
    if (dfe::teste::pastaEsquemas().isEmpty())
        GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
    std::unique_ptr<TNFe> nfe = dfe::nfe::teste::documentoBase(65);
    const bool simples = nfe->Emit.CRT == dfe::TdfxCRT::crtSimplesNacional;
    // The regime code follows the base document's issuer, and the same choice later decides
    // between CSOSN and CST.
    const ContextoItemNFCe ctx { simples ? QStringLiteral("1") : QStringLiteral("3"), QStringLiteral("SP"), {} };

    QList<LinhaItemNFCe> linhas;
    // The second amount has three decimals on purpose of the sums below: it must round to 5.13 for
    // the totals to come out.
    for (const char* t : { "10.00", "5.126" }) {
        LinhaItemNFCe l;
        l.codigoProduto = QStringLiteral("P%1").arg(linhas.size() + 1);
        l.cfopItens = QStringLiteral("5.102");
        l.situacaoTrib = QStringLiteral("000");
        l.csosn = QStringLiteral("102");
        l.aliquotaIcms = d("18");
        l.valorTotal = d(t);
        // The list is empty only on the first pass, so the first line alone is discounted, from
        // 10.00 to 9.00.
        l.valorComDesconto = linhas.isEmpty() ? d("9.00") : d(t);
        linhas << l;
    }
    const QList<Decimal> descontos = DescontosItensNFCe(linhas);
    DocumentoTotalNFCe doc;
    doc.crt = ctx.crt;
    // Must equal the difference between the lines' full and discounted amounts: 10.00 - 9.00.
    doc.descontoTotal = d("1.00");
    doc.cnpjEmpresa = nfe->Emit.CNPJCPF;
    doc.aliquotasTributos = { d("13.45"), d("17"), d("0") };
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const LinhaItemNFCe& l = linhas[i];
        TDetCollectionItem& item = dfe::nfe::teste::novoItem(*nfe);
        // The product value is rounded to cents while the unit price below keeps 5.126; with
        // quantity 1 the two still agree after rounding.
        item.Prod.vProd = l.valorTotal.arredondado(2, Arredondamento::MeioParaCima);
        item.Prod.qCom = Decimal(1);
        item.Prod.qTrib = Decimal(1);
        item.Prod.vUnCom = l.valorTotal;
        item.Prod.vUnTrib = l.valorTotal;
        item.Prod.vDesc = descontos[i];
        const Decimal base = Base_ICMS_Item(ctx, l, descontos[i]);
        const Decimal aliquota = Aliquota_ICMS_Item(ctx, l);
        // The rate is a percentage, hence the 0.01: a base of 9.00 at 18 would give 1.62.
        const Decimal icms = (base * aliquota * d("0.01")).arredondado(2, Arredondamento::MeioParaCima);
        TValoresICMS v;
        v.CRT = ctx.crt;
        v.CST = simples ? CSOSN_Item(ctx, l) : CST_Item(ctx, l);
        v.modBC = QStringLiteral("3");
        v.modBCST = QStringLiteral("4");
        v.vBC = texto(base);
        v.pICMS = texto(aliquota);
        v.vICMS = texto(icms);
        v.pRedBC = texto(l.reducaoBase, 3);
        v.vOutro = QStringLiteral("0,00");
        // These fields are text and start empty, so the amounts this sale does not have are given
        // an explicit zero.
        for (QString* zero : { &v.vBCST, &v.pICMSST, &v.vICMSST, &v.pCredSN, &v.vCredICMSSN })
            *zero = QStringLiteral("0,00");
        Preenche_Grupo_ICMS(EscolheEstrategiaICMS(ctx.crt, CSOSN_Item(ctx, l), CST_Item(ctx, l)), v, item);
        PisCofinsItemNFCe p;
        p.cst = QStringLiteral("01");
        p.valorComDesconto = l.valorComDesconto;
        p.aliquotaPis = d("1.65");
        // Taken on the discounted amount and passed unrounded: 9.00 gives 0.1485 here and 0.684
        // for COFINS.
        p.valorPis = l.valorComDesconto * d("0.0165");
        p.aliquotaCofins = d("7.6");
        p.valorCofins = l.valorComDesconto * d("0.076");
        PreenchePisCofinsNFCe(p, item);
        item.Imposto.vTotTrib = Tributos_Aproximados(l.valorTotal, doc.aliquotasTributos).total();
        // Under Simples Nacional the note's ICMS sum stays at zero, whatever was computed for the
        // item.
        doc.somaIcms += simples ? Decimal() : icms;
        // The values are matched by position and several neighbours share a type, so a swapped
        // pair would still compile.
        doc.itens << LinhaTotalNFCe { l.valorTotal, l.valorComDesconto, l.reducaoBase, l.aliquotaIcms, l.situacaoTrib,
            l.csosn, l.cfopItens, CFOP_Item(ctx, l), false, descontos[i] };
    }
    dfe::nfe::teste::fecharTotais(*nfe);
    // Products are 10.00 + 5.13 = 15.13; less the 1.00 discount, 14.13 is due and paid in full.
    doc.pagamentos = d("14.13");
    PreencheTotaisNFCe(doc, *nfe);
    ASSERT_EQ(nfe->Total.ICMSTot.vNF.valor(), d("14.13"));
    ASSERT_EQ(nfe->Total.ICMSTot.vProd.valor(), d("15.13"));
    // The payment in the document is made equal to the total just checked, so the note carries no
    // difference between them.
    nfe->pag[0].vPag = nfe->Total.ICMSTot.vNF;

    const dfe::nfe::teste::Escrita e = dfe::nfe::teste::escrever(*nfe);
    ASSERT_TRUE(e.ok) << e.alertas.join(QLatin1Char('\n')).toStdString();
    // The schema requires the signature element, so the written XML is signed before it is
    // validated.
    const QString assinado = dfe::nfe::teste::assinar(e.xml);
    for (const char* serie : { "PL_009_V4/nfe_v4.00.xsd", "PL_010/nfe_v4.00.xsd" })
        EXPECT_EQ(dfe::teste::validarEsquema(assinado, QString::fromLatin1(serie)), QString()) << serie;
    EXPECT_TRUE(e.xml.contains(QLatin1String("<vNF>14.13</vNF>")));
    EXPECT_TRUE(e.xml.contains(QLatin1String("<vDesc>1.00</vDesc>")));
}

} // namespace
} // namespace pellurix::esquema_nfce
