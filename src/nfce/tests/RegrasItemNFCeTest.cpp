/*
 * Pins the rules that turn an order line into the fiscal fields of an NFC-e item: codes, ICMS base
 * and rate, shares of discount, surcharge and freight, and product text. Lines come from linha,
 * are altered where a case needs it, and go to the rule functions, with a ContextoItemNFCe where
 * the rule depends on the tax regime, the state or the waiter's product code. The tests share no
 * state. Amounts are compared as exact decimals built from text, so a change in rounding by a
 * single cent shows up.
 */
#include "nfce/RegrasItemNFCe.h"

#include "testsupport/Literais.h"

#include <gtest/gtest.h>

namespace pellurix {
namespace {

using ::pellurix::teste::d;

// The discount is not given directly: it is the gap between the two amounts, so linha("5.00",
// "4.667") is a line with 0.333 off. Both are given to the tenth of a cent where a test needs a
// share that does not round evenly.
LinhaItemNFCe linha(const char* total, const char* comDesconto, const char* acrescimo = "0")
{
    LinhaItemNFCe l;
    l.codigoProduto = QStringLiteral("P1");
    l.cfopItens = QStringLiteral("5.102");
    l.situacaoTrib = QStringLiteral("000");
    l.aliquotaIcms = d("18");
    l.valorTotal = d(total);
    l.valorComDesconto = d(comDesconto);
    l.acrescimo = d(acrescimo);
    return l;
}

TEST(RegrasItemNFCe, CodigosDoItem)
{
    const ContextoItemNFCe df { QStringLiteral("3"), QStringLiteral("DF"), QStringLiteral("GARCOM") };
    LinhaItemNFCe garcom = linha("10.00", "10.00");
    garcom.codigoProduto = QStringLiteral("GARCOM");
    EXPECT_TRUE(ItemComoServicoNFCe(df, garcom));
    // The line carries 5.102, 000 and 18%, so these results can only come from the waiter rule
    // overriding the line's own codes.
    EXPECT_EQ(CFOP_Item(df, garcom), QStringLiteral("5101"));
    EXPECT_EQ(CST_Item(df, garcom), QStringLiteral("41"));
    EXPECT_EQ(CSOSN_Item(df, garcom), QStringLiteral("400"));
    EXPECT_TRUE(Aliquota_ICMS_Item(df, garcom).isZero());
    EXPECT_TRUE(Base_ICMS_Item(df, garcom, {}).isZero());
    // Outside DF the waiter's item keeps its own codes, and is still a service.
    const ContextoItemNFCe go { QStringLiteral("3"), QStringLiteral("GO"), QStringLiteral("GARCOM") };
    EXPECT_EQ(CFOP_Item(go, garcom), QStringLiteral("5102"));
    EXPECT_EQ(CST_Item(go, garcom), QStringLiteral("00"));
    EXPECT_TRUE(ItemComoServicoNFCe(go, garcom));

    LinhaItemNFCe servico = linha("10.00", "10.00");
    // Here the CFOP alone marks the service, since the product code is still P1. The dot is
    // dropped before the code is returned.
    servico.cfopItens = QStringLiteral("5.933");
    EXPECT_EQ(CFOP_Item(go, servico), QStringLiteral("5933"));
    EXPECT_TRUE(ItemComoServicoNFCe(go, servico));
    EXPECT_TRUE(Base_ICMS_Item(go, servico, {}).isZero());

    LinhaItemNFCe reduzido = linha("100.00", "90.00");
    reduzido.situacaoTrib = QStringLiteral("220");
    reduzido.reducaoBase = d("10");
    // 100.00 less the 10.00 discount is 90.00, and a 10% reduction leaves 81.00. The discount must
    // count once: taking the 10.00 from the already discounted 90.00 would give 72.00.
    EXPECT_EQ(Base_ICMS_Item(go, reduzido, d("10.00")), d("81.00"));
    // The three digits of 220 are split: the first is the origin, 2, and the last two are the CST,
    // 20.
    EXPECT_EQ(Origem_Item(reduzido), QStringLiteral("2"));
    EXPECT_EQ(CST_Item(go, reduzido), QStringLiteral("20"));

    // A blank CFOP follows the tax situation.
    const struct {
        const char* crt;
        const char* situacao;
        const char* csosn;
        const char* cfop;
    } casos[] = { { "3", "000", "", "5102" }, { "3", "060", "", "5405" }, { "3", "041", "", "5102" },
        { "1", "000", "", "5102" }, { "1", "000", "500", "5102" }, { "1", "000", "201", "5405" } };
    for (const auto& c : casos) {
        LinhaItemNFCe l = linha("1.00", "1.00");
        // The 5.102 set by linha has to go, or the rule would return it and never look at the tax
        // situation.
        l.cfopItens.clear();
        l.situacaoTrib = QString::fromLatin1(c.situacao);
        l.csosn = QString::fromLatin1(c.csosn);
        EXPECT_EQ(CFOP_Item({ QString::fromLatin1(c.crt), QStringLiteral("GO"), {} }, l), QString::fromLatin1(c.cfop))
            << c.crt << " " << c.situacao << " " << c.csosn;
    }
    LinhaItemNFCe semCsosn = linha("1.00", "1.00");
    // With neither CSOSN field filled the answer is 102; csosnParaDentro, once set, takes the
    // place of that default.
    EXPECT_EQ(CSOSN_Item(go, semCsosn), QStringLiteral("102"));
    semCsosn.csosnParaDentro = QStringLiteral("500");
    EXPECT_EQ(CSOSN_Item(go, semCsosn), QStringLiteral("500"));
    // Regime 1 gives a zero rate even though the line still holds 18%.
    EXPECT_TRUE(Aliquota_ICMS_Item({ QStringLiteral("1"), QStringLiteral("GO"), {} }, semCsosn).isZero());
}

// Each share is rounded half up to the cent, and the gap to the rounded sum is settled on one row,
// so the gap can be negative. Two discounts of 0.005 round to 0.01 each, 0.02 against a header of
// 0.01, so the first of the two equal rows gives a cent back and ends at 0.00.
TEST(RegrasItemNFCe, ResiduoDoDesconto)
{
    // Three discounts of 0.333 against the header's 1.00: the largest item (the first of equals) takes 0.34.
    const QList<Decimal> tres
        = DescontosItensNFCe({ linha("5.00", "4.667"), linha("8.00", "7.667"), linha("8.00", "7.667") });
    EXPECT_EQ(tres, (QList<Decimal> { d("0.33"), d("0.34"), d("0.33") }));
    EXPECT_EQ(DescontosItensNFCe({ linha("10.00", "9.00") }), QList<Decimal> { d("1.00") });
    // The largest row has no discount of its own: the residue goes on the largest row that has one, and the items'
    // discounts add up to the header's (0.01 here; 1.00 below, of three discounts of 0.333).
    EXPECT_EQ(DescontosItensNFCe({ linha("9.00", "9.00"), linha("2.00", "1.995"), linha("2.00", "1.995") }),
        (QList<Decimal> { d("0"), d("0.00"), d("0.01") }));
    EXPECT_EQ(DescontosItensNFCe(
                  { linha("10.00", "10.00"), linha("3.00", "2.667"), linha("4.00", "3.667"), linha("3.00", "2.667") }),
        (QList<Decimal> { d("0"), d("0.33"), d("0.34"), d("0.33") }));
}

TEST(RegrasItemNFCe, AcrescimoEspalhado)
{
    const ContextoItemNFCe c { QStringLiteral("3"), QStringLiteral("GO"), {} };
    // The lines' own surcharges add up to 6.00 but the header says 5.00. The header wins: the
    // result adds up to 5.00, and the last line gets 2.00 although it had none of its own.
    EXPECT_EQ(AcrescimosItensNFCe(c,
                  { linha("1.00", "1.00", "3.00"), linha("1.00", "1.00", "3.00"), linha("1.00", "1.00") }, d("5.00")),
        (QList<Decimal> { d("3.00"), d("0"), d("2.00") }));
    // When the lines already add up to the header, 1.00 and 2.00 against 3.00, each keeps its own
    // value.
    EXPECT_EQ(AcrescimosItensNFCe(c, { linha("1.00", "1.00", "1.00"), linha("1.00", "1.00", "2.00") }, d("3.00")),
        (QList<Decimal> { d("1.00"), d("2.00") }));
    EXPECT_EQ(AcrescimosItensNFCe(c, { linha("1.00", "1.00"), linha("1.00", "1.00") }, d("0")),
        (QList<Decimal> { d("0"), d("0") }));
}

TEST(RegrasItemNFCe, ProdutoDoItem)
{
    EXPECT_EQ(CodigoBarrasItemNFCe(true, QStringLiteral(" 7891234567891 ")), QStringLiteral("7891234567891"));
    EXPECT_EQ(CodigoBarrasItemNFCe(false, QStringLiteral("7891234567891")), QStringLiteral("SEM GTIN"));
    // A code starting with 2 belongs to the range used for in-store numbering, so it is replaced
    // even with the flag on.
    EXPECT_EQ(CodigoBarrasItemNFCe(true, QStringLiteral("2123456789012")), QStringLiteral("SEM GTIN"));
    EXPECT_EQ(CodigoBarrasItemNFCe(true, QString()), QStringLiteral("SEM GTIN"));

    const ContextoItemNFCe df { QStringLiteral("3"), QStringLiteral("DF"), QStringLiteral("GARCOM") };
    LinhaItemNFCe l = linha("10.00", "10.00");
    // The name is trimmed and the rate appended with a decimal comma and two places; the regime 1
    // case below gets the bare name.
    EXPECT_EQ(DescricaoItemNFCe(df, l, QStringLiteral(" CAFE  "), 2, false), QStringLiteral("CAFE(18,00%)"));
    EXPECT_EQ(DescricaoItemNFCe({ QStringLiteral("1"), {}, {} }, l, QStringLiteral("CAFE"), 2, false),
        QStringLiteral("CAFE"));
    // The homologation text replaces the description of item 1 only. Item 2 under the same flag
    // comes back untouched, outer spaces included, with no rate added.
    EXPECT_EQ(DescricaoItemNFCe(df, l, QStringLiteral(" CAFE  "), 1, true),
        QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"));
    EXPECT_EQ(DescricaoItemNFCe(df, l, QStringLiteral(" CAFE  "), 2, true), QStringLiteral(" CAFE  "));
    LinhaItemNFCe garcom = l;
    garcom.codigoProduto = QStringLiteral("GARCOM");
    EXPECT_EQ(DescricaoItemNFCe(df, garcom, QStringLiteral("SERVICO"), 2, false), QStringLiteral("Gorjeta"));
    EXPECT_EQ(NcmItemNFCe(df, garcom, QStringLiteral("21069090")), QStringLiteral("00"));
    LinhaItemNFCe servico = l;
    // A comma as separator must be recognised as the same service CFOP as 5.933 with a dot.
    servico.cfopItens = QStringLiteral("5,933");
    EXPECT_EQ(NcmItemNFCe(df, servico, QStringLiteral("21069090")), QStringLiteral("00"));
    EXPECT_EQ(NcmItemNFCe(df, l, QStringLiteral(" 21069090 ")), QStringLiteral("21069090"));

    // Each share is rounded by itself, so the shares need not add up to the total: three of 3.33
    // make 9.99, and three of 1.67 make 5.01.
    EXPECT_EQ(FreteItemNFCe(d("10.00"), 3), d("3.33"));
    EXPECT_EQ(FreteItemNFCe(d("5.00"), 3), d("1.67"));
    EXPECT_EQ(FreteItemNFCe(d("7.00"), 1), d("7.00"));
    EXPECT_TRUE(FreteItemNFCe(d("0"), 2).isZero());
}

} // namespace
} // namespace pellurix
