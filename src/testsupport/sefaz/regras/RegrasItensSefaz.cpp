#include "testsupport/sefaz/regras/DigitosSefaz.h"
#include "testsupport/sefaz/regras/RegrasSefaz.h"

// Each item: its value against quantity and price, its ICMS against base and rate, its ICMS group against the
// issuer's regime, its NCM and its GTINs.
namespace pellurix::teste {

namespace {

const Decimal kCentavo = Decimal::fromString(u"0.01");

bool difere(const Decimal& a, const Decimal& b)
{
    return (a - b).abs() > kCentavo;
}

Decimal porCento(const Decimal& base, const Decimal& percentual)
{
    return base * percentual * Decimal::fromString(u"0.01");
}

bool ncmInexistente(const QString& ncm)
{
    // The Mercosul nomenclature has no chapter 00 nor 77, and 98 and 99 are no chapters of goods.
    static const QStringList capitulos { QStringLiteral("00"), QStringLiteral("77"), QStringLiteral("98"),
        QStringLiteral("99") };
    return ncm.size() == 8 && capitulos.contains(ncm.left(2));
}

// Its ICMS group against the issuer's regime and, unless the note carries amounts only, the ICMS against base and
// rate (a deferral's three amounts against each other).
RejeicaoSefaz icmsDoItem(const NoSefaz& det, const QString& crt, bool soValores)
{
    const NoSefaz* icms = det.em(QStringLiteral("imposto/ICMS/*"));
    if (!icms)
        return {};
    const bool simples = icms->nome.startsWith(QLatin1String("ICMSSN"));
    if (simples && crt != QLatin1String("1"))
        return Rejeicao_Sefaz(590, "Informado CSOSN para emissor que nao e do Simples Nacional (CRT diferente de 1)");
    if (!simples && crt == QLatin1String("1"))
        return Rejeicao_Sefaz(591, "Informado CST para emissor do Simples Nacional (CRT=1)");
    static const QStringList comValor { QStringLiteral("ICMS00"), QStringLiteral("ICMS10"), QStringLiteral("ICMS20"),
        QStringLiteral("ICMS70") };
    const auto valor = [&](const char* campo) { return icms->valor(QString::fromLatin1(campo)); };
    // A fund of the substitution is stated only at a rate of its own.
    if (icms->tem(QStringLiteral("pFCPST")) && valor("pFCPST").isZero())
        return Rejeicao_Sefaz(881, "Percentual de FCP ST igual a zero");
    if (soValores)
        return {};
    if (comValor.contains(icms->nome) && difere(valor("vICMS"), porCento(valor("vBC"), valor("pICMS"))))
        return Rejeicao_Sefaz(528, "Valor do ICMS difere do produto BC e Aliquota");
    // A deferral states the operation's ICMS, the part deferred and what remains due.
    if (icms->nome == QLatin1String("ICMS51")) {
        if (difere(valor("vICMSOp"), porCento(valor("vBC"), valor("pICMS"))))
            return Rejeicao_Sefaz(351, "Valor do ICMS da Operacao no CST=51 difere do produto BC e Aliquota");
        if (difere(valor("vICMSDif"), porCento(valor("vICMSOp"), valor("pDif"))))
            return Rejeicao_Sefaz(352,
                "Valor do ICMS Diferido no CST=51 difere do produto Valor ICMS Operacao e "
                "percentual diferimento");
        if (difere(valor("vICMS"), valor("vICMSOp") - valor("vICMSDif")))
            return Rejeicao_Sefaz(353,
                "Valor do ICMS no CST=51 nao corresponde a diferenca do ICMS operacao e ICMS "
                "diferido");
    }
    return {};
}

// The item: its GTINs, its NCM, its value against quantity and price, then its ICMS.
RejeicaoSefaz item(const NoSefaz& det, const QString& crt, const QString& finalidade)
{
    const NoSefaz* prod = det.filho(QStringLiteral("prod"));
    if (!prod)
        return {};
    if (!GTIN_Valido_Sefaz(prod->txt(QStringLiteral("cEAN"))))
        return Rejeicao_Sefaz(611, "cEAN invalido");
    if (!GTIN_Valido_Sefaz(prod->txt(QStringLiteral("cEANTrib"))))
        return Rejeicao_Sefaz(612, "cEANTrib invalido");
    // "00" is the NCM of what is no goods: a service, or the credit of a note of adjustment.
    const bool ajuste = finalidade == QLatin1String("3");
    const QString ncm = prod->txt(QStringLiteral("NCM"));
    const bool semMercadoria = det.tem(QStringLiteral("imposto/ISSQN")) || ajuste;
    if (ncm.size() != 8 && !(semMercadoria && ncm == QLatin1String("00")))
        return Rejeicao_Sefaz(777, "Obrigatoria a informacao do NCM completo");
    if (ncmInexistente(ncm))
        return Rejeicao_Sefaz(778, "Informado NCM inexistente");
    // A complementary or adjusting note carries amounts (a price, a tax, a credit), not a quantity at a price nor a
    // tax of a base at a rate.
    if (finalidade == QLatin1String("2") || ajuste)
        return icmsDoItem(det, crt, true);
    const Decimal vProd = prod->valor(QStringLiteral("vProd"));
    if (difere(vProd, prod->valor(QStringLiteral("qCom")) * prod->valor(QStringLiteral("vUnCom"))))
        return Rejeicao_Sefaz(629,
            "Valor do Produto difere do produto Valor Unitario de Comercializacao e Quantidade "
            "Comercial");
    if (difere(vProd, prod->valor(QStringLiteral("qTrib")) * prod->valor(QStringLiteral("vUnTrib"))))
        return Rejeicao_Sefaz(630,
            "Valor do Produto difere do produto Valor Unitario de Tributacao e Quantidade "
            "Tributavel");
    return icmsDoItem(det, crt, false);
}

} // namespace

RejeicaoSefaz Confere_Itens_NFe(const NoSefaz& nfe)
{
    const NoSefaz* inf = nfe.filho(QStringLiteral("infNFe"));
    if (!inf)
        return {};
    const QString crt = inf->txt(QStringLiteral("emit/CRT"));
    const QString finalidade = inf->txt(QStringLiteral("ide/finNFe"));
    for (const NoSefaz* det : inf->todos(QStringLiteral("det")))
        if (RejeicaoSefaz r = item(*det, crt, finalidade))
            return r;
    return {};
}

} // namespace pellurix::teste
