#pragma once

#include <QDate>
#include <QString>

// Dates of the fiscal-printer readings, typed as six digits "ddmmyy" ("/" allowed between them).
namespace pellurix {

// The date; the century puts the year within 50 years of today. Invalid when the text is no date.
QDate Data_Seis_Digitos(const QString& texto);

} // namespace pellurix
