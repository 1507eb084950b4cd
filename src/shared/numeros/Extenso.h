#pragma once

#include "shared/core/Decimal.h"

#include <QString>

// Amounts in words for cheques, promissory notes and receivable documents, in the unaccented Portuguese
// the printers take ("Um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos").
namespace pellurix {

// Reais and centavos, capitalised; empty for 0 and outside 0 .. 999 999 999 999,99. More than two places
// are rounded half away from zero.
QString ValorPorExtenso(const Decimal& valor);
// The integer part in words, capitalised, without currency; empty for 0.
QString Numero_Por_Extenso(const Decimal& valor);
// One group of three digits ("101" -> "cento e um"); empty for "000".
QString Centena_Por_Extenso(const QString& tresDigitos);

} // namespace pellurix
