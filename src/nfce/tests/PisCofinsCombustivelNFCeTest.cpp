/*
 * Pins down how the tax and fuel groups of an NFC-e item are filled from plain values, with no
 * database. A helper builds one PIS/COFINS input whose amounts need rounding, and the tests vary
 * its code or its bases, pass it with a fresh item and read back what was written. CFOP and CEST
 * choices are checked as pure functions. The fuel group runs on the AmbienteTeste fixture, because
 * a refusal there also shows a message that the test has to answer.
 */
#include "nfce/PisCofinsCombustivelNFCe.h"

#include "dfe/core/tabelas/Conversao.h"
#include "shared/core/Erros.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

using dfe::nfe::TDetCollectionItem;

using ::pellurix::teste::d;

// The amounts carry more than two decimals on purpose: 9.995 must come out as 10.00, 0.7596 as
// 0.76, and 0.165 as 0.17, a tie that rounding half to even would turn into 0.16.
PisCofinsItemNFCe pisCofins(const char* cst)
{
    PisCofinsItemNFCe p;
    p.cst = QString::fromLatin1(cst);
    p.valorComDesconto = d("9.995");
    p.aliquotaPis = d("1.65");
    p.valorPis = d("0.165");
    p.aliquotaCofins = d("7.6");
    p.valorCofins = d("0.7596");
    return p;
}

TEST(PisCofinsNFCe, PorCst)
{
    // Code 03 is the odd one: base and rate stay zero while the PIS and COFINS values are still
    // written, so valores is false beside a vPis of 0.17. Codes 04 and 07 zero the values too.
    const struct {
        const char* cst;
        bool valores; // base, rate and value set
        const char* vPis;
    } casos[] = { { "01", true, "0.17" }, { "02", true, "0.17" }, { "03", false, "0.17" }, { "04", false, "0" },
        { "07", false, "0" }, { "49", true, "0.17" }, { "99", true, "0.17" } };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cst);
        TDetCollectionItem item;
        PreenchePisCofinsNFCe(pisCofins(c.cst), item);
        EXPECT_EQ(dfe::CSTPISToStr(item.Imposto.PIS.CST), QString::fromLatin1(c.cst));
        EXPECT_EQ(dfe::CSTCOFINSToStr(item.Imposto.COFINS.CST), QString::fromLatin1(c.cst));
        EXPECT_EQ(item.Imposto.PIS.vBC.valor(), c.valores ? d("10.00") : d("0"));
        EXPECT_EQ(item.Imposto.PIS.pPIS.valor(), c.valores ? d("1.65") : d("0"));
        EXPECT_EQ(item.Imposto.PIS.vPIS.valor(), d(c.vPis));
        EXPECT_EQ(item.Imposto.COFINS.pCOFINS.valor(), c.valores ? d("7.60") : d("0"));
        EXPECT_EQ(item.Imposto.COFINS.vCOFINS.valor(), c.valores || qstrcmp(c.cst, "03") == 0 ? d("0.76") : d("0"));
    }
    // A code outside the lists leaves the groups as the model made them.
    TDetCollectionItem intocado;
    // The input still carries 0.165, so a zero vPIS shows that nothing was written; pis01 alone
    // would not, being also what code 01 gives.
    PreenchePisCofinsNFCe(pisCofins(""), intocado);
    EXPECT_EQ(intocado.Imposto.PIS.CST, dfe::TdfxCSTPIS::pis01);
    EXPECT_TRUE(intocado.Imposto.PIS.vPIS.isZero());
    // Bases of their own, or none for a Simples Nacional issuer that sends them zeroed.
    PisCofinsItemNFCe propria = pisCofins("01");
    // Replaces the PIS base alone; COFINS still falls back to the discounted value, 9.995 rounded
    // to 10.00.
    propria.basePis = d("8.00");
    TDetCollectionItem comBase;
    PreenchePisCofinsNFCe(propria, comBase);
    EXPECT_EQ(comBase.Imposto.PIS.vBC.valor(), d("8.00"));
    EXPECT_EQ(comBase.Imposto.COFINS.vBC.valor(), d("10.00"));
    // basePis is still 8.00 here, so the flag must win over an explicit base.
    propria.baseZerada = true;
    TDetCollectionItem zerada;
    PreenchePisCofinsNFCe(propria, zerada);
    EXPECT_TRUE(zerada.Imposto.PIS.vBC.isZero());
    EXPECT_TRUE(zerada.Imposto.COFINS.vBC.isZero());
}

TEST(PisCofinsNFCe, CestECfopDeCombustivel)
{
    for (const char* c :
        { "1650", "1653", "1658", "1664", "2650", "3653", "5656", "5666", "6650", "7650", "7651", "7654" })
        EXPECT_TRUE(CfopCombustivelNFCe(QString::fromLatin1(c))) << c;
    // 1654, 1657 and 7652 sit between accepted codes, so a plain range test would not do.
    for (const char* c : { "1654", "1657", "5102", "7652", "5933", "" })
        EXPECT_FALSE(CfopCombustivelNFCe(QString::fromLatin1(c))) << c;

    const QString cest = QStringLiteral("2400100");
    EXPECT_EQ(
        CestItemNFCe(QStringLiteral("5102"), Decimal(), QStringLiteral("00"), QStringLiteral("102"), false), QString());
    EXPECT_EQ(
        CestItemNFCe(QStringLiteral("5405"), Decimal(), QStringLiteral("60"), QStringLiteral("102"), false), cest);
    EXPECT_EQ(
        CestItemNFCe(QStringLiteral("5102"), d("1.50"), QStringLiteral("00"), QStringLiteral("102"), false), cest);
    EXPECT_EQ(
        CestItemNFCe(QStringLiteral("5656"), Decimal(), QStringLiteral("00"), QStringLiteral("102"), false), cest);
    // Same CFOP and 60 as the case that yields the CEST, but the last argument set to true
    // suppresses it.
    EXPECT_EQ(
        CestItemNFCe(QStringLiteral("5405"), Decimal(), QStringLiteral("60"), QStringLiteral("500"), true), QString());
    EXPECT_EQ(
        CestItemNFCe(QStringLiteral("5102"), Decimal(), QStringLiteral("90"), QStringLiteral("900"), false), QString());
}

class CombustivelNFCe : public AmbienteTeste { };

TEST_F(CombustivelNFCe, GrupoAnp)
{
    TDetCollectionItem glp;
    glp.Prod.uTrib = QStringLiteral("UN");
    // Neither the 60/40 split nor KG is passed in: the call sets them itself, overwriting the UN
    // already in uTrib.
    PreencheCombustivelNFCe(
        QStringLiteral("GAS13"), { QStringLiteral("210203001"), QStringLiteral("GLP") }, QStringLiteral("DF"), glp);
    EXPECT_EQ(glp.Prod.comb.pGLP.valor(), d("60"));
    EXPECT_EQ(glp.Prod.comb.pGNn.valor(), d("40"));
    EXPECT_EQ(glp.Prod.uTrib, QStringLiteral("KG"));
    EXPECT_EQ(glp.Prod.comb.cProdANP, 210203001);
    EXPECT_EQ(glp.Prod.comb.descANP, QStringLiteral("GLP"));
    EXPECT_EQ(glp.Prod.comb.UFCons, QStringLiteral("DF"));

    TDetCollectionItem semAnp;
    semAnp.Prod.xProd = QStringLiteral("GASOLINA COMUM");
    // The reply is queued first because the refusal shows its message before throwing; the text
    // joins the code argument with the item's xProd.
    mensagens().responder(RespOK);
    EXPECT_THROW(PreencheCombustivelNFCe(QStringLiteral("GAS01"), {}, QStringLiteral("DF"), semAnp), Erro);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O produto: GAS01 - GASOLINA COMUM não possui dados da ANP")));

    TDetCollectionItem codigoRuim;
    // cProdANP is an integer, so a code that is not a number must be refused rather than stored.
    EXPECT_THROW(PreencheCombustivelNFCe(QStringLiteral("GAS02"), { QStringLiteral("ABC"), QStringLiteral("X") },
                     QStringLiteral("DF"), codigoRuim),
        Erro);
}

} // namespace
} // namespace pellurix
