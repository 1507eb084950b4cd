/*
 * Corrects and checks the amounts of an imported item, which are kept as texts with a decimal
 * comma. Cutting and normalising work on the characters, so they never round; only the total and
 * the limit check turn the text into an exact decimal, through numero.
 */
#include "purchases/EdicaoItemImportado.h"

#include "shared/core/Decimal.h"
#include "shared/numeros/FormatoNumero.h"

#include <optional>

namespace pellurix::compras {

namespace {

std::optional<Decimal> numero(const QString& texto)
{
    QString t = texto.trimmed();
    // Points go as thousands marks before the comma becomes the decimal point: "1.234,5" turns
    // into "1234,5" and then "1234.5". In the other order the decimal point would be lost. A lone
    // point is dropped too, so "1.5" reads as 15 unless Virgula_Decimal came first.
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty())
        return std::nullopt;
    return Decimal::parse(t);
}

} // namespace

QString Virgula_Decimal(const QString& texto)
{
    QString t = texto;
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString Corta_Casas_Decimais(const QString& valor, int casas, bool* cortado)
{
    if (cortado)
        *cortado = false;
    const qsizetype virgula = valor.indexOf(QLatin1Char(','));
    if (virgula < 0 || valor.size() - virgula - 1 <= casas)
        return valor;
    // With four places "1,20005" is cut to "1,2000" and then to "1,2". The comma stops the loop,
    // so zeros of the whole part survive: "10,00001" ends as "10".
    QString t = valor.left(virgula + 1 + casas);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char(',')))
        t.chop(1);
    if (cortado)
        *cortado = true;
    return t;
}

QString Quantidade_Quatro_Casas(const QString& quantidade, bool* cortada)
{
    return Corta_Casas_Decimais(quantidade, 4, cortada);
}

QString Total_Item_Importado(const QString& quantidade, const QString& valorUnitario)
{
    const auto soSeparador = [](const QString& t) { return t == QLatin1String(",") || t == QLatin1String("."); };
    if (soSeparador(quantidade) || soSeparador(valorUnitario))
        return {};
    // A text that is not a number counts as 0, like an empty one. The exact product is rounded
    // half up only at the end: 3 x 0,335 = 1,005 gives 1,01.
    const Decimal q = numero(quantidade).value_or(Decimal(0));
    const Decimal v = numero(valorUnitario).value_or(Decimal(0));
    return formatarComMascara((q * v).arredondado(2, Arredondamento::MeioParaCima), QStringLiteral("#0.00"));
}

bool Valor_Item_Importado_Valido(const QString& texto)
{
    const std::optional<Decimal> n = numero(texto);
    return n && *n <= Decimal::fromUnidades(99999999, 2);
}

QString Normaliza_Valor_Unitario(const QString& texto)
{
    // Keeps digits and commas only, so "1.234,5" ends as "1234,50" and ",5" as "0,50".
    QString limpo;
    for (const QChar c : texto)
        if (c.isDigit() || c == QLatin1Char(','))
            limpo += c;
    if (limpo.isEmpty())
        return QStringLiteral("0,00");
    if (limpo.count(QLatin1Char(',')) > 1)
        return limpo; // left for the check that follows to refuse
    const qsizetype virgula = limpo.indexOf(QLatin1Char(','));
    if (virgula < 0)
        return limpo + QStringLiteral(",00");
    if (virgula == 0)
        limpo.prepend(QLatin1Char('0'));
    while (limpo.size() - limpo.indexOf(QLatin1Char(',')) - 1 < 2)
        limpo += QLatin1Char('0');
    return limpo;
}

QString Valor_Unitario_Dez_Casas(const QString& texto, bool* cortado)
{
    // Normalised again after the cut: a value cut down to whole units still shows its two decimals.
    return Normaliza_Valor_Unitario(Corta_Casas_Decimais(Normaliza_Valor_Unitario(texto), 10, cortado));
}

ErroItemImportado Valida_Item_Importado(const QString& quantidade, const QString& valorUnitario, const QString& total)
{
    if (!Valor_Item_Importado_Valido(quantidade))
        return { QStringLiteral("quantidade"), kMsgQuantidadeInvalida };
    if (!Valor_Item_Importado_Valido(valorUnitario))
        return { QStringLiteral("valorUnitario"), kMsgValorUnitarioInvalido };
    if (!Valor_Item_Importado_Valido(total))
        return { QStringLiteral("total"), kMsgValorTotalInvalido };
    return {};
}

} // namespace pellurix::compras
