/*
 * Checks how an item's ICMS group is chosen and filled. EscolheEstrategiaICMS turns the regime and
 * the two codes into a strategy, and Preenche_Grupo_ICMS uses a strategy to copy part of a
 * TValoresICMS, whose amounts are texts, into the item. Which fields a strategy copies is checked
 * against values put in the item beforehand: a field it must leave alone still holds the old
 * number. The last test covers ValorTextoICMS, which reads such texts and throws Erro on what is
 * not a number.
 */
#include "nfce/TributacaoICMS.h"

#include "dfe/core/tabelas/Conversao.h"
#include "shared/core/Erros.h"

#include <gtest/gtest.h>
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

using dfe::nfe::TDetCollectionItem;
using E = EstrategiaICMS;

using ::pellurix::teste::d;

// Every amount distinct, written as the item filler writes them (decimal comma).
TValoresICMS valores(const char* crt, const char* codigo)
{
    // The spelling of the zeros matters as well as their value: "0,000" and "0.000" in pRedBC lead
    // to different results under CSOSN 900.
    TValoresICMS v;
    v.CRT = QString::fromLatin1(crt);
    // One field carries either code: two digits for a CST, three for a CSOSN. The strategy decides
    // which member of the item receives it.
    v.CST = QString::fromLatin1(codigo);
    v.modBC = QStringLiteral("0");
    v.modBCST = QStringLiteral("4");
    v.pRedBC = QStringLiteral("0,000");
    v.vBC = QStringLiteral("10,00");
    v.pICMS = QStringLiteral("18,00");
    v.vICMS = QStringLiteral("1,80");
    v.vBCST = QStringLiteral("12,00");
    v.pICMSST = QStringLiteral("17,00");
    v.vICMSST = QStringLiteral("0,24");
    v.pCredSN = QStringLiteral("2,50");
    v.vCredICMSSN = QStringLiteral("0,25");
    v.vOutro = QStringLiteral("0,30");
    return v;
}

// An item as the filler leaves it before the strategy: the base and rate set directly.
void preparar(TDetCollectionItem& i)
{
    // These three numbers differ from what valores supplies (10, 18 and 0), so a field that was
    // overwritten can be told from one that was kept.
    i.Imposto.ICMS.vBC = Decimal(99);
    i.Imposto.ICMS.pICMS = Decimal(7);
    i.Imposto.ICMS.pRedBC = Decimal(33);
}

// The regime decides which code is read, with no falling back to the other. Regime "1" with CSOSN
// 101 ignores the CST 00 beside it, and with an empty CSOSN it gives Nenhuma even though CST 00 is
// present. Regime "3" likewise gives Nenhuma for CSOSN 102 without a CST. An unknown code gives
// Nenhuma too.
TEST(TributacaoICMS, EscolhaPorCodigo)
{
    const struct {
        const char* crt;
        const char* csosn;
        const char* cst;
        E esperada;
    } casos[] = { { "1", "101", "00", E::CSOSN_101 }, { "1", "102", "", E::CSOSN_102_103_300_400 },
        { "1", "103", "", E::CSOSN_102_103_300_400 }, { "1", "300", "", E::CSOSN_102_103_300_400 },
        { "1", "400", "", E::CSOSN_102_103_300_400 }, { "1", "201", "", E::CSOSN_201 },
        { "1", "202", "", E::CSOSN_202_203 }, { "1", "203", "", E::CSOSN_202_203 }, { "1", "500", "", E::CSOSN_500 },
        { "1", "900", "", E::CSOSN_900 }, { "1", "", "00", E::Nenhuma }, { "3", "00", "00", E::CST_00 },
        { "3", "", "10", E::CST_10 }, { "3", "", "20", E::CST_20 }, { "3", "", "30", E::CST_30 },
        { "3", "", "40", E::CST_40_41_50 }, { "3", "", "41", E::CST_40_41_50 }, { "3", "", "50", E::CST_40_41_50 },
        { "3", "", "51", E::CST_51 }, { "3", "", "60", E::CST_60 }, { "3", "", "70", E::CST_70 },
        { "3", "", "90", E::CST_90 }, { "3", "102", "", E::Nenhuma }, { "2", "", "99", E::Nenhuma } };
    for (const auto& c : casos)
        EXPECT_EQ(
            EscolheEstrategiaICMS(QString::fromLatin1(c.crt), QString::fromLatin1(c.csosn), QString::fromLatin1(c.cst)),
            c.esperada)
            << c.crt << " " << c.csosn << " " << c.cst;
}

TEST(TributacaoICMS, ElementosDeCadaCodigo)
{
    // base: vBC 10 / pICMS 18 / vICMS 1.80 copied; st: vICMSST 0.24; cred: vCredICMSSN 0.25; red: pRedBC 0
    const struct {
        // A strategy that serves several codes appears once, with one of its codes as the sample:
        // "41" stands for 40, 41 and 50.
        E estrategia;
        const char* codigo;
        // base and red are separate on purpose: CST 10 copies base and rate yet keeps the item's
        // pRedBC, while CST 20 and 70 replace it as well.
        bool base, st, cred, red, outro;
    } casos[] = {
        { E::CST_00, "00", true, false, false, false, true },
        { E::CST_10, "10", true, true, false, false, true },
        { E::CST_20, "20", true, false, false, true, true },
        { E::CST_30, "30", false, true, false, false, true },
        { E::CST_40_41_50, "41", false, false, false, false, true },
        { E::CST_51, "51", false, false, false, false, true },
        { E::CST_60, "60", false, false, false, false, true },
        { E::CST_70, "70", true, true, false, true, true },
        { E::CST_90, "90", true, true, false, false, true },
        { E::CSOSN_101, "101", false, false, true, false, true },
        { E::CSOSN_102_103_300_400, "102", false, false, false, false, false },
        { E::CSOSN_201, "201", false, true, true, false, true },
        { E::CSOSN_202_203, "202", false, true, false, false, true },
        { E::CSOSN_500, "500", false, false, false, false, true },
        { E::CSOSN_900, "900", true, true, true, true, true },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        TDetCollectionItem i;
        preparar(i);
        // Three characters mean a CSOSN, which goes with regime "1"; the two-digit CSTs go with
        // "3".
        const bool csosn = qstrlen(c.codigo) == 3;
        Preenche_Grupo_ICMS(c.estrategia, valores(csosn ? "1" : "3", c.codigo), i);
        const auto& g = i.Imposto.ICMS;
        if (csosn)
            EXPECT_EQ(dfe::CSOSNIcmsToStr(g.CSOSN), QString::fromLatin1(c.codigo));
        else
            EXPECT_EQ(dfe::CSTICMSToStr(g.CST), QString::fromLatin1(c.codigo));
        // Where base is false the numbers from preparar must survive. vICMS was not set there, so
        // its untouched value is zero.
        EXPECT_EQ(g.vBC.valor(), c.base ? d("10") : d("99"));
        EXPECT_EQ(g.pICMS.valor(), c.base ? d("18") : d("7"));
        EXPECT_EQ(g.vICMS.valor(), c.base ? d("1.80") : d("0"));
        EXPECT_EQ(g.vICMSST.valor(), c.st ? d("0.24") : d("0"));
        EXPECT_EQ(g.vBCST.valor(), c.st ? d("12") : d("0"));
        EXPECT_EQ(dfe::ModBCSTToStr(g.modBCST), c.st ? QStringLiteral("4") : QStringLiteral("0"));
        EXPECT_EQ(g.vCredICMSSN.valor(), c.cred ? d("0.25") : d("0"));
        // A copied reduction is the "0,000" from valores, hence zero; 33 means the strategy did
        // not touch it.
        EXPECT_EQ(g.pRedBC.valor(), c.red ? d("0") : d("33"));
        // vOutro lands in the product group, not in ICMS. The 102, 103, 300 and 400 strategy is
        // the one in the table that does not copy it.
        EXPECT_EQ(i.Prod.vOutro.valor(), c.outro ? d("0.30") : d("0"));
    }
}

TEST(TributacaoICMS, Csosn900)
{
    TValoresICMS v = valores("1", "900");
    v.modBC = QStringLiteral("0");
    v.pRedBC = QStringLiteral("0.000"); // zero with a point: pRedBC kept
    TDetCollectionItem i;
    preparar(i);
    Preenche_Grupo_ICMS(E::CSOSN_900, v, i);
    EXPECT_EQ(i.Imposto.ICMS.pRedBC.valor(), d("33"));
    // The item gets modBC "3" although the values say "0": under CSOSN 900 the given modBC is not
    // what is written.
    EXPECT_EQ(dfe::ModBCToStr(i.Imposto.ICMS.modBC), QStringLiteral("3"));
    v.pRedBC = QStringLiteral("0,000"); // with a comma: overwritten
    Preenche_Grupo_ICMS(E::CSOSN_900, v, i);
    EXPECT_EQ(i.Imposto.ICMS.pRedBC.valor(), d("0"));

    // An empty amount stops at once, and the caller hears of it; what came before stays.
    TDetCollectionItem parcial;
    preparar(parcial);
    // vBC is written before vICMS is read, and vCredICMSSN is not reached. The item is therefore
    // left half filled after the throw, with no rollback, and a caller that catches Erro must not
    // go on using it as complete.
    v.vICMS.clear();
    EXPECT_THROW(Preenche_Grupo_ICMS(E::CSOSN_900, v, parcial), Erro);
    EXPECT_EQ(parcial.Imposto.ICMS.vBC.valor(), d("10"));
    EXPECT_EQ(parcial.Imposto.ICMS.vICMS.valor(), d("0"));
    EXPECT_EQ(parcial.Imposto.ICMS.vCredICMSSN.valor(), d("0"));

    // vOutro "0.00" with a point is not copied.
    TDetCollectionItem semOutro;
    preparar(semOutro);
    TValoresICMS z = valores("3", "00");
    z.vOutro = QStringLiteral("0.00");
    Preenche_Grupo_ICMS(E::CST_00, z, semOutro);
    EXPECT_EQ(semOutro.Prod.vOutro.valor(), d("0"));
}

TEST(TributacaoICMS, TextoDeValor)
{
    // Point and comma can each be the decimal or the thousands separator, as "1.234,56" and
    // "1,234.56" show, and blanks around the number are dropped.
    for (const char* t : { "1.234,56", "1234,56", "1234.56", " 1,234.56 " })
        EXPECT_EQ(ValorTextoICMS(QString::fromLatin1(t)), d("1234.56")) << t;
    EXPECT_EQ(ValorTextoICMS(QStringLiteral("0,000")), d("0"));
    EXPECT_EQ(ValorTextoICMS(QStringLiteral("-2,5")), d("-2.5"));
    // Empty and blank texts throw just as letters do, instead of counting as zero. Trailing
    // characters are refused too, so "1,2x" does not pass as 1.2.
    for (const char* t : { "", "  ", "abc", "1,2x" })
        EXPECT_THROW(ValorTextoICMS(QString::fromLatin1(t)), Erro) << t;
}

} // namespace
} // namespace pellurix
