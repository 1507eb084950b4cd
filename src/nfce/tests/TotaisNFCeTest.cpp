/*
 * Checks the arithmetic behind an NFC-e's totals, from sums over single lines up to the filled
 * Total and Transp groups. Two builders make ordinary product and service lines, and the tests
 * change the few fields their case needs. Some tests call the summing functions directly; others
 * put lines, payments and freight in a DocumentoTotalNFCe and let PreencheTotaisNFCe write the
 * TNFe. Expected amounts are exact decimals, so a change in where rounding happens can show up as
 * a one-cent difference.
 */
#include "nfce/TotaisNFCe.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"
#include "testsupport/Literais.h"

#include <gtest/gtest.h>

namespace pellurix {
namespace {

using ::pellurix::teste::d;

// Without comDesconto the discounted value equals the total and the discount is zero. A discounted
// value above the total gives a negative discount: 5.00 against 5.01 makes -0.01.
LinhaTotalNFCe produto(const char* total, const char* comDesconto = nullptr)
{
    LinhaTotalNFCe l;
    l.valorTotal = d(total);
    l.valorComDesconto = d(comDesconto ? comDesconto : total);
    l.desconto = (l.valorTotal - l.valorComDesconto).arredondado(2, Arredondamento::MeioParaCima);
    l.situacaoTrib = QStringLiteral("000");
    l.aliquotaIcms = d("18");
    l.cfopItens = QStringLiteral("5.102");
    l.cfopItem = QStringLiteral("5102");
    return l;
}

// Starts from produto and changes what marks a service. cfopItem stays 5933 whatever cfop is
// passed, so a test can vary the written form in cfopItens alone. The 5 in aliquotaIcms acts as
// the ISS rate in these totals: a line of 4.00 gives 0.20.
LinhaTotalNFCe servico(const char* cfop, const char* total)
{
    LinhaTotalNFCe l = produto(total);
    l.cfopItens = QString::fromLatin1(cfop);
    l.cfopItem = QStringLiteral("5933");
    l.aliquotaIcms = d("5");
    return l;
}

TEST(TotaisNFCe, ProdutosServicosDescontoTributos)
{
    // Each item rounded to cents before the sum.
    EXPECT_EQ(Valor_Produtos_Total({ produto("10.004"), produto("5.126") }), d("15.13"));
    // Only "5,933" and "5.933" written so are services here.
    const QList<LinhaTotalNFCe> itens { produto("10.00"), servico("5,933", "4.00"), servico("5.933", "3.00"),
        servico("5933", "2.00") };
    // 10.00 plus the 2.00 of the line written "5933", which has no separator and therefore counts
    // as a product here.
    EXPECT_EQ(Valor_Produtos_Total(itens), d("12.00"));
    // 4.00 + 3.00 from the lines plus the 6.00 share passed apart, which brings its own rate of 2.
    EXPECT_EQ(Valor_Servicos_Total(itens, { { d("6.00"), d("2") } }), d("13.00"));
    EXPECT_EQ(Base_ISSQN_Total(itens, { { d("6.00"), d("2") } }), d("13.00"));
    EXPECT_EQ(Valor_ISSQN_Total(itens, { { d("6.00"), d("2") } }), d("0.47")); // 0.20 + 0.15 + 0.12
    // 0.50 less 0.01: a line whose discounted value is above its total lowers the sum instead of
    // being ignored.
    EXPECT_EQ(Desconto_Total({ produto("10.00", "9.50"), produto("5.00", "5.01") }), d("0.49"));
}

// The approximate taxes by sphere: each line's part rounded to cents, the spheres added over the lines and the
// services' shares, so the items' vTotTrib add up to the note's and to the statement's three amounts.
TEST(TotaisNFCe, TributosAproximadosPorEsfera)
{
    const AliquotasAproximadas aliquotas { d("13.45"), d("17"), d("0.5") };
    const TributosAproximados dez = Tributos_Aproximados(d("10.00"), aliquotas);
    EXPECT_EQ(dez.federal, d("1.35")); // 1,345
    EXPECT_EQ(dez.estadual, d("1.70"));
    EXPECT_EQ(dez.municipal, d("0.05"));
    EXPECT_EQ(dez.total(), d("3.10"));
    const TributosAproximados soma = Tributos_Aproximados_Total(
        { produto("10.00"), produto("10.00"), servico("5.933", "1.00") }, { { d("3.00"), d("2") } }, aliquotas);
    EXPECT_EQ(soma.federal, d("3.23")); // 1,35 + 1,35 + 0,13 + 0,40: the lines' parts, not 13,45 % of 24,00
    // The municipal part makes the difference here: 0.05 + 0.05 + 0.01 + 0.02 is 0.13 by line,
    // while 0.5 % of 24.00 is 0.12. The total is 3.23 + 4.08 + 0.13 = 7.44, one cent more than
    // rates applied once to the whole.
    EXPECT_EQ(soma.total(),
        dez.total() + dez.total() + Tributos_Aproximados(d("1.00"), aliquotas).total()
            + Tributos_Aproximados(d("3.00"), aliquotas).total());
    // Amounts and rates are written with a decimal comma and two places, so the rate 17 comes out
    // as 17,00.
    EXPECT_EQ(Texto_Tributos_Aproximados(dez, aliquotas),
        QStringLiteral("Valor aproximado dos Tributos Federais:R$1,35(13,45%);Estaduais:R$1,70(17,00%);"
                       "Municipais:R$0,05(0,50%);"));
    // No rates configured: nothing is stated as a tax.
    EXPECT_EQ(Tributos_Aproximados_Total({ produto("10.00") }, {}, {}).total(), d("0"));
}

TEST(TotaisNFCe, BaseDoIcms)
{
    LinhaTotalNFCe reduzido = produto("100.00");
    reduzido.situacaoTrib = QStringLiteral("020");
    reduzido.reducaoBase = d("10");
    LinhaTotalNFCe isento = produto("50.00");
    isento.situacaoTrib = QStringLiteral("040");
    LinhaTotalNFCe semAliquota = produto("30.00");
    semAliquota.aliquotaIcms = d("0");
    LinhaTotalNFCe garcom = produto("7.00");
    // The flag alone takes this line out of the base: its CST, CFOP and rate are those of an
    // ordinary product.
    garcom.servico = true;
    LinhaTotalNFCe csosn900 = produto("20.00");
    csosn900.situacaoTrib = QStringLiteral("040");
    csosn900.csosn = QStringLiteral("900");
    const QList<LinhaTotalNFCe> itens { reduzido, isento, semAliquota, garcom, csosn900, servico("5.933", "9.00") };
    // 100.00 less its 10 % reduction is 90.00, and the line with CSOSN 900 adds 20.00 although its
    // CST is 040. The exempt line, the one with rate zero and both kinds of service add nothing.
    EXPECT_EQ(Base_ICMS_Total(itens, QStringLiteral("3")), d("110.00"));
    EXPECT_EQ(Base_ICMS_Total(itens, QStringLiteral("1")), d("20.00")); // the CST counts for nothing
}

// The waiter's 10 % in the Federal District is stored as a good (CFOP 5.101, ICMS 41) but goes on the note as a
// service: the totals count it where its item does, or the authority refuses the note (564, products total).
TEST(TotaisNFCe, TaxaDoGarcomNoDFContaComoServico)
{
    LinhaTotalNFCe garcom = produto("4.59");
    garcom.cfopItens = QStringLiteral("5.101");
    garcom.cfopItem = QStringLiteral("5101");
    garcom.situacaoTrib = QStringLiteral("041");
    garcom.aliquotaIcms = d("0");
    // Everything set above describes a good, so this flag is what moves the 4.59 from vProd to
    // vServ and to the ISSQN base.
    garcom.servico = true;
    DocumentoTotalNFCe doc;
    doc.itens = { produto("45.90"), garcom };
    doc.pagamentos = d("50.49");
    doc.crt = QStringLiteral("1");
    dfe::nfe::TNFe nfe;
    PreencheTotaisNFCe(doc, nfe);
    EXPECT_EQ(nfe.Total.ICMSTot.vProd.valor(), d("45.90"));
    EXPECT_EQ(nfe.Total.ISSQNtot.vServ.valor(), d("4.59"));
    EXPECT_EQ(nfe.Total.ISSQNtot.vBC.valor(), d("4.59"));
    EXPECT_EQ(nfe.Total.ICMSTot.vNF.valor(), d("50.49"));
}

TEST(TotaisNFCe, TotalDaNotaAteUmCentavoDosPagamentos)
{
    // The five amounts work out to 20.00. Payments one cent away on either side replace that
    // total; at two cents, or with no payments, the computed 20.00 stands.
    const struct {
        const char* pagamentos;
        const char* vNF;
    } casos[]
        = { { "20.01", "20.01" }, { "19.99", "19.99" }, { "20.02", "20.00" }, { "20.00", "20.00" }, { "0", "20.00" } };
    for (const auto& c : casos)
        EXPECT_EQ(Valor_Total_NFCe(d("18.00"), d("2.00"), d("1.00"), d("0.50"), d("1.50"), d(c.pagamentos)), d(c.vNF))
            << c.pagamentos;
}

TEST(TotaisNFCe, GruposDaNota)
{
    DocumentoTotalNFCe doc;
    doc.itens = { produto("10.00", "9.50"), produto("11.00", "10.51") }; // the items' discount adds to 0.99
    doc.descontoTotal = d("1.00");
    doc.frete = d("7.00");
    doc.pagamentos = d("27.00"); // paid with the order's 1.00 off: one cent from 21.00 + 7.00 - 0.99
    doc.somaIcms = d("3.60");
    doc.crt = QStringLiteral("3");
    doc.cnpjEmpresa = QStringLiteral("11.222.333/0001-81");
    dfe::nfe::TNFe nfe;
    PreencheTotaisNFCe(doc, nfe);
    const auto& t = nfe.Total.ICMSTot;
    // The order's 1.00 is written, not the items' 0.99, so that 21.00 + 7.00 - 1.00 closes on the
    // 27.00 of vNF.
    EXPECT_EQ(t.vDesc.valor(), d("1.00"));
    EXPECT_EQ(t.vProd.valor(), d("21.00"));
    EXPECT_EQ(t.vFrete.valor(), d("7.00"));
    EXPECT_EQ(t.vNF.valor(), d("27.00"));
    // The base is taken after the items' own discounts: 9.50 + 10.51.
    EXPECT_EQ(t.vBC.valor(), d("20.01"));
    EXPECT_EQ(t.vICMS.valor(), d("3.60"));
    EXPECT_EQ(dfe::nfe::modFreteToStr(nfe.Transp.modFrete), QStringLiteral("1"));
    // With freight on the note the company itself goes in as carrier, its CNPJ reduced to digits;
    // the document without freight below leaves the carrier empty.
    EXPECT_EQ(nfe.Transp.Transporta.CNPJCPF, QStringLiteral("11222333000181"));
    EXPECT_TRUE(nfe.Total.ISSQNtot.vServ.isZero());

    DocumentoTotalNFCe semFrete;
    semFrete.itens = { produto("5.00"), servico("5.933", "4.00") };
    semFrete.servicos = { { d("6.00"), d("2") } };
    semFrete.pagamentos = d("15.00");
    dfe::nfe::TNFe outra;
    PreencheTotaisNFCe(semFrete, outra);
    EXPECT_EQ(dfe::nfe::modFreteToStr(outra.Transp.modFrete), QStringLiteral("9"));
    EXPECT_TRUE(outra.Transp.Transporta.CNPJCPF.isEmpty());
    EXPECT_EQ(outra.Total.ISSQNtot.vServ.valor(), d("10.00"));
    // 5 % of the 4.00 line is 0.20 and 2 % of the 6.00 share is 0.12.
    EXPECT_EQ(outra.Total.ISSQNtot.vISS.valor(), d("0.32"));
    EXPECT_EQ(dfe::RegTribISSQNToStr(outra.Total.ISSQNtot.cRegTrib), QStringLiteral("6"));
    EXPECT_EQ(outra.Total.ICMSTot.vNF.valor(), d("15.00"));
}

} // namespace
} // namespace pellurix
