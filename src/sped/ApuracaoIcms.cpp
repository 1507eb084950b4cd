/*
 * Nets debits (fields 2 to 5) against credits (6 to 10), filling 11 before 13 because 13 deducts
 * field 12 from it.
 */
#include "sped/ApuracaoIcms.h"

namespace pellurix::sped {

namespace {

Decimal naoNegativo(const Decimal& valor)
{
    return valor.negativo() ? Decimal() : valor;
}

} // namespace

bool CalculaCampos_ApuracaoICMS(ApuracaoIcms& a)
{
    const Decimal debitos = a[2] + a[3] + a[4] + a[5];
    const Decimal creditos = a[6] + a[7] + a[8] + a[9] + a[10];
    // Debits of 500 and credits of 700 leave 0 here and 200 in field 14.
    a[11] = naoNegativo(debitos - creditos);
    a[14] = naoNegativo(creditos - debitos);
    a[13] = naoNegativo(a[11] - a[12]);
    return true;
}

} // namespace pellurix::sped
