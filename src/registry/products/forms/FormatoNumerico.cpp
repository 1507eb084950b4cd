/*
 * Turns the raw values of the product grids into display text without touching the model; text
 * that is not a number counts as zero.
 */
#include "registry/products/forms/FormatoNumerico.h"

#include "shared/core/Decimal.h"
#include "shared/numeros/FormatoNumero.h"

namespace pellurix {

FormatoNumerico::FormatoNumerico(bool estoque, QObject* pai)
    : QStyledItemDelegate(pai)
    , m_estoque(estoque)
{
}

QString FormatoNumerico::displayText(const QVariant& valor, const QLocale&) const
{
    const Decimal numero = Decimal::parse(valor.toString()).value_or(Decimal());
    if (!m_estoque)
        return valor.isNull()
            ? QString()
            : Formata_Valor_Decimal(numero.toString(4).replace(QLatin1Char('.'), QLatin1Char(',')), true);
    // Rounding comes before the zero test, so a stock of 0.4 shows blank too.
    const Decimal inteiro = numero.arredondado(0, Arredondamento::MeioParaCima);
    return inteiro.isZero() ? QString() : inteiro.toString(0);
}

} // namespace pellurix
