#include "nfe/emission/tests/EmissaoNFeTeste.h"
#include "testsupport/sefaz/TotaisSefaz.h"

#include <QRegularExpression>

// The tax-authority double refuses an NF-e whose totals differ from its items, with the authority's code,
// as the authority does: a signed NF-e of the program passes, the same with one total changed does not.
namespace pellurix::nfe::teste {
namespace {

class TotaisDuploSefaz : public EmissaoNFeTeste { };

// The text of the first <campo> inside <grupo> replaced.
QString trocar(QString xml, const QString& grupo, const QString& campo, const QString& novo)
{
    const qsizetype inicio = xml.indexOf(QLatin1Char('<') + grupo + QLatin1Char('>'));
    const QRegularExpression r(QLatin1Char('<') + campo + QStringLiteral(">[^<]*</") + campo + QLatin1Char('>'));
    const QRegularExpressionMatch m = r.match(xml, inicio < 0 ? 0 : inicio);
    if (m.hasMatch())
        xml.replace(m.capturedStart(), m.capturedLength(),
            QLatin1Char('<') + campo + QLatin1Char('>') + novo + QStringLiteral("</") + campo + QLatin1Char('>'));
    return xml;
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

} // namespace
} // namespace pellurix::nfe::teste
