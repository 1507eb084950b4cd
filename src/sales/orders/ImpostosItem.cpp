/*
 * Fills an order line's tax fields from the product, the branch's tax row and the CFOP's nature,
 * and checks such fields before they are used. The regime code (CRT) steers both halves: "1" works
 * with CSOSN and the configured PIS/COFINS rates, while the others work with the CST and the rates
 * of NAT_OPER. The CFOP travels as text with a comma and is turned back into a number for each
 * database lookup.
 */
#include "sales/orders/ImpostosItem.h"

#include "sales/orders/ConfigEntradaItens.h"
#include "sales/orders/ProdutoPedido.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/numeros/Numeros.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
// The CFOP as the tax panel shows it ("5,102"); empty for none.
QString cfopDaTela(const QString& armazenado)
{
    // Decimal::parse is given a point, so a stored comma is swapped first and put back for the
    // screen; zero and unreadable text both end as no CFOP.
    const auto valor = Decimal::parse(QString(armazenado).replace(QLatin1Char(','), QLatin1Char('.')));
    if (!valor || valor->isZero())
        return {};
    return valor->toString(3).replace(QLatin1Char('.'), QLatin1Char(','));
}

std::optional<Decimal> cfopNumerico(const QString& cfop)
{
    return Decimal::parse(QString(cfop).trimmed().replace(QLatin1Char(','), QLatin1Char('.')));
}

Decimal taxaOuZero(const QString& texto)
{
    // A configured rate that cannot be read counts as zero instead of stopping the load.
    return lerNumero(texto.trimmed()).value_or(Decimal());
}
} // namespace

int Indice_CSOSN(const QString& codigo)
{
    const QString c = codigo.trimmed().left(3);
    // Without this length check an empty code would match the first entry, as every text starts
    // with the empty one, and "10" would match 101.
    if (c.size() != 3)
        return -1;
    const QStringList& itens = Itens_CSOSN();
    for (int i = 0; i < itens.size(); ++i)
        if (itens[i].startsWith(c))
            return i;
    return -1;
}

TributosItem Carrega_Tributos(const ConfigEntradaItens& config, const ProdutoPedido& produto)
{
    // Read whatever the NFC-e switch says: an order saved while it was off may become an NFC-e later, and its
    // items must carry the product's fiscal data then.
    TributosItem t;
    // The two flags are not opposites: with a CRT outside 1 to 3 both are false, so neither CST
    // nor CSOSN is filled, yet PIS/COFINS still takes the NAT_OPER branch below.
    const bool simples = config.crt == QLatin1String("1");
    const bool normal = config.crt == QLatin1String("2") || config.crt == QLatin1String("3");

    // One read of the branch's tax row gives the rate and the base reduction.
    QSqlQuery trib = Executa_Select(QStringLiteral("SELECT ALIQ_ICMS_INTERNA, PERCENT_REDUC_BC_ICMS FROM PRODUTOS_TRIB "
                                                   "WHERE CODIGO_PRODUTO = ? AND CODIGO_FILIAL = ?"),
        { produto.CODIGO, sessao().iCodigoFilial });
    if (trib.next()) {
        // The rate is taken only for CRT 2 and 3, but the base reduction for any regime. Without a
        // tax row both keep their defaults.
        if (normal)
            t.ALIQUOTA_ICMS = decimalDoCampo(trib, 0);
        t.REDUCAO_BASE_CALC_ICMS = decimalDoCampo(trib, 1);
    }
    if (normal)
        t.SITUACAO_TRIB = produto.CST_PARA_DENTRO;
    // A code outside the CSOSN list is not copied, so the field keeps its default and
    // Valida_Tributos_Item judges that instead.
    if (simples && Indice_CSOSN(produto.CSOSN_PARA_DENTRO) >= 0)
        t.CSOSN = produto.CSOSN_PARA_DENTRO.trimmed().left(3);
    t.CFOP_ITENS = cfopDaTela(produto.CFOP_PADRAO_PARA_DENTRO);

    if (simples) {
        t.CST_PIS_COFINS = config.simplesCstPisCofins;
        t.ALIQ_PIS = taxaOuZero(config.simplesAliqPis);
        t.ALIQ_COFINS = taxaOuZero(config.simplesAliqCofins);
    } else {
        // This "0" stands when the CFOP is no number, has no row in NAT_OPER, or has a row with a
        // blank CST.
        t.CST_PIS_COFINS = QStringLiteral("0");
        if (const auto cfop = cfopNumerico(t.CFOP_ITENS)) {
            QSqlQuery nat = Executa_Select(QStringLiteral("SELECT CST_PIS_COFINS, ALIQ_PIS, ALIQ_COFINS FROM NAT_OPER "
                                                          "WHERE CODIGO_NATUREZA = ?"),
                { QVariant::fromValue(*cfop) });
            if (nat.next()) {
                const QString cst = textoDoCampo(nat, 0).trimmed();
                t.CST_PIS_COFINS = cst.isEmpty() ? QStringLiteral("0") : cst;
                t.ALIQ_PIS = decimalDoCampo(nat, 1);
                t.ALIQ_COFINS = decimalDoCampo(nat, 2);
            }
        }
    }
    // Must come after both regime branches, because it overrides whatever CST and rates they set:
    // a product with this flag leaves with "04" and zero rates.
    if (produto.monofasico) {
        t.CST_PIS_COFINS = QStringLiteral("04");
        t.ALIQ_PIS = {};
        t.ALIQ_COFINS = {};
    }
    t.NCM = produto.CODIGO_MERCOSUL;
    t.CODIGO_BARRA = produto.enviarCodBarSefaz ? produto.CODIGO_BARRA : QString();
    return t;
}

// Stops at the first failure, in the order regime, CST or CSOSN, CFOP, so a later check can rely
// on the earlier ones having passed.
std::optional<FalhaTributos> Valida_Tributos_Item(const QString& crt, const TributosItem& t, const QString& nomeProduto)
{
    const QString item = QStringLiteral("Item [") + nomeProduto + QLatin1Char(']');
    if (crt != QLatin1String("1") && crt != QLatin1String("2") && crt != QLatin1String("3"))
        return FalhaTributos { QStringLiteral(u"CRT inválido, não pode ser diferente de 1, 2 ou 3"),
            QStringLiteral(u"CRT INVÁLIDO") };
    if (crt != QLatin1String("1")) {
        const QString cst = t.SITUACAO_TRIB.trimmed();
        // The empty test must stay first, since at(0) on an empty text is out of range.
        if (cst.isEmpty() || !QStringLiteral("012").contains(cst.at(0)))
            return FalhaTributos { QStringLiteral("CST [") + cst + QStringLiteral(u"] é inválido, |")
                    + QStringLiteral(u"o primeiro dígito deste campo tem que estar entre 0, 1 ou 2.|") + item,
                QStringLiteral(u"VALIDAÇÃO CST") };
        // For "060" the first digit 0 has passed and "60" is looked up here. The size test rejects
        // "0600", whose middle digits alone would pass.
        if (!Situacao_ICMS_Valida(cst.mid(1, 2)) || cst.size() != 3)
            return FalhaTributos { QStringLiteral("CST [") + cst
                    + QStringLiteral(u"] é inválido, o SEGUNDO + TERCEIRO dígito deste campo ")
                    + QStringLiteral("tem que estar entre: |")
                    + QStringLiteral("00, 10, 20, 30, 40, 41, 50, 51, 60, 70 e 90.|") + QStringLiteral(" ") + item
                    + QStringLiteral("|"),
                QStringLiteral(u"VALIDAÇÃO CST") };
    } else if (Indice_CSOSN(t.CSOSN) < 0) {
        // The closing true sets limparCsosn, which the CST failures leave false.
        return FalhaTributos { QStringLiteral("CSOSN [") + t.CSOSN
                + QStringLiteral(u"] é inválido, este campo tem que estar entre |")
                + QStringLiteral("101,102,103,201,202,203,300,400,500 e 900.|") + item,
            QStringLiteral(u"VALIDAÇÃO CSOSN"), true };
    }
    const QString cfop = t.CFOP_ITENS.trimmed();
    bool valido = cfop.startsWith(QLatin1Char('5')) || cfop.startsWith(QLatin1Char('9'));
    if (valido) {
        const auto numero = cfopNumerico(cfop);
        // The lookup runs only when the first digit passed and the text is a number. Comparing by
        // number lets "5,102" and "5.102" find the same nature.
        valido = numero
            && Executa_Select(QStringLiteral("SELECT FIRST 1 1 FROM NAT_OPER WHERE CODIGO_NATUREZA = ?"),
                { QVariant::fromValue(*numero) })
                   .next();
    }
    if (!valido)
        return FalhaTributos { QStringLiteral("CFOP informado [") + cfop
                + QStringLiteral(u"] inválido ou não cadastrado, |")
                + QStringLiteral("ou seu primeiro digito é diferente de 5|") + item,
            QStringLiteral(u"VALIDAÇÃO CFOP"), true };
    return std::nullopt;
}

} // namespace pellurix
