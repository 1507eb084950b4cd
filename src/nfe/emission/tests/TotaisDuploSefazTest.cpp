#include "nfe/emission/tests/EmissaoNFeTeste.h"
#include "testsupport/sefaz/CfopSefaz.h"
#include "testsupport/sefaz/TotaisSefaz.h"
#include "testsupport/sefaz/regras/ArvoreSefaz.h"

// The tax-authority double refuses an NF-e whose totals differ from its items, with the authority's code,
// as the authority does: a signed NF-e of the program passes, the same with one total changed does not.
namespace pellurix::nfe::teste {
namespace {

class TotaisDuploSefaz : public EmissaoNFeTeste { };

// The text of the first <campo> inside <grupo> replaced.
QString trocar(const QString& xml, const QString& grupo, const QString& campo, const QString& novo)
{
    return pellurix::teste::Campo_Trocado_Sefaz(xml, campo, novo, QLatin1Char('<') + grupo + QLatin1Char('>'));
}

TEST_F(TotaisDuploSefaz, TotaisQueDiferemDosItensSaoRecusados)
{
    NFTeste nf;
    ItemTeste a;
    a.qtde = Decimal(3);
    a.unitario = d("10.00");
    a.liquido = d("28.00");
    a.aliquotaICMS = Decimal(18);
    a.aliquotaIPI = Decimal(10);
    a.cstIPI = QStringLiteral("50");
    ItemTeste b;
    b.produto = QStringLiteral("P2");
    b.unitario = d("19.99");
    nf.itens = { a, b };
    nf.nf[QStringLiteral("VR_IPI")] = QVariant::fromValue(d("3.00"));
    const QString xml = emitir(nf);
    ASSERT_FALSE(xml.isEmpty());
    ASSERT_EQ(pellurix::teste::Confere_Totais_NFe(xml).cStat, 0)
        << pellurix::teste::Confere_Totais_NFe(xml).xMotivo.toStdString();

    const struct {
        const char* grupo;
        const char* campo;
        const char* novo;
        int cStat;
    } casos[] = {
        { "ICMSTot", "vBC", "1.00", 531 },
        { "ICMSTot", "vICMS", "9.99", 532 },
        { "ICMSTot", "vDesc", "2.01", 537 },
        { "ICMSTot", "vIPI", "3.01", 538 },
        { "ICMSTot", "vProd", "49.98", 564 },
        { "ICMSTot", "vNF", "50.98", 610 },
        { "detPag", "vPag", "0.01", 865 },
        { "detPag", "vPag", "999.00", 866 },
    };
    for (const auto& c : casos) {
        const QString alterado
            = trocar(xml, QString::fromLatin1(c.grupo), QString::fromLatin1(c.campo), QString::fromLatin1(c.novo));
        ASSERT_NE(alterado, xml) << c.campo;
        const pellurix::teste::RejeicaoTotais r = pellurix::teste::Confere_Totais_NFe(alterado);
        EXPECT_EQ(r.cStat, c.cStat) << c.campo << " " << r.xMotivo.toStdString();
        EXPECT_TRUE(r.xMotivo.startsWith(QStringLiteral("Rejeicao"))) << c.campo;
    }
}

// The items' CFOP against the note's direction and destination: an exit CFOP on an entry note, an entry CFOP on
// an exit note, and a CFOP whose first digit names another destination than idDest are refused.
TEST_F(TotaisDuploSefaz, CfopContraTipoEDestinoDaNota)
{
    NFTeste nf;
    nf.itens = { ItemTeste {} };
    const QString xml = emitir(nf);
    ASSERT_FALSE(xml.isEmpty());
    for (const char* esperado : { "<tpNF>1</tpNF>", "<idDest>1</idDest>", "<CFOP>5102</CFOP>" })
        ASSERT_TRUE(xml.contains(QLatin1String(esperado))) << esperado;

    const struct {
        const char* tpNF;
        const char* idDest;
        const char* cfop;
        int cStat;
    } casos[] = {
        { "1", "1", "5102", 0 },
        { "0", "1", "1102", 0 },
        { "0", "2", "2102", 0 },
        { "1", "3", "7102", 0 },
        { "0", "1", "5102", 519 },
        { "1", "1", "1102", 518 },
        { "1", "2", "5102", 733 },
        { "1", "1", "6102", 732 },
        { "1", "1", "7102", 731 },
    };
    for (const auto& c : casos) {
        QString alterado = xml;
        alterado.replace(QStringLiteral("<tpNF>1</tpNF>"), QStringLiteral("<tpNF>%1</tpNF>").arg(QLatin1String(c.tpNF)))
            .replace(QStringLiteral("<idDest>1</idDest>"), QStringLiteral("<idDest>%1</idDest>").arg(QLatin1String(c.idDest)))
            .replace(QStringLiteral("<CFOP>5102</CFOP>"), QStringLiteral("<CFOP>%1</CFOP>").arg(QLatin1String(c.cfop)));
        const pellurix::teste::RejeicaoTotais r = pellurix::teste::Confere_CFOP_NFe(alterado);
        EXPECT_EQ(r.cStat, c.cStat) << c.tpNF << "/" << c.idDest << "/" << c.cfop << " " << r.xMotivo.toStdString();
        EXPECT_EQ(r.xMotivo.startsWith(QStringLiteral("Rejeicao: CFOP de ")), c.cStat != 0) << c.cfop;
    }
}

} // namespace
} // namespace pellurix::nfe::teste
