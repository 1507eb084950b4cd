#pragma once

#include "shared/core/Decimal.h"

#include <QString>

// The approximate taxes of a consumer sale (the federal law that asks the seller to state them): the branch's
// three rates, the amounts of a line by sphere, and the one statement of the note. Each line's amount per
// sphere is rounded to cents where it is computed; the items' vTotTrib, the note's total and the statement in
// the additional text are sums of those same amounts, so the XML and the DANFC-e say one thing.
namespace pellurix {

// Percent rates of the branch: GERAL-ALIQ_APROX_TRIB_FEDERAIS, _ESTADUAIS, _MUNICIPAIS (blank or unreadable: 0).
struct AliquotasAproximadas {
    Decimal federal, estadual, municipal;
};
AliquotasAproximadas Le_Aliquotas_Aproximadas(const QString& filial);

struct TributosAproximados {
    Decimal federal, estadual, municipal;

    Decimal total() const { return federal + estadual + municipal; }
    TributosAproximados& operator+=(const TributosAproximados& outro);
};

// The amounts of a line of that value, each sphere rounded to cents.
TributosAproximados Tributos_Aproximados(const Decimal& valor, const AliquotasAproximadas& aliquotas);

// "Valor aproximado dos Tributos Federais:R$13,45(13,45%);Estaduais:R$17,00(17,00%);Municipais:R$0,00(0,00%);"
QString Texto_Tributos_Aproximados(const TributosAproximados& soma, const AliquotasAproximadas& aliquotas);

} // namespace pellurix
