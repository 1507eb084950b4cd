#pragma once

// The short helpers nearly every test writes: a UTF-8 text, an exact decimal typed as a string, and one value
// read from the test's database. One definition here, so that test sources compiled together in one batch
// do not each bring their own.

#include "shared/core/Decimal.h"
#include "shared/data/SqlGenerico.h"

#include <QString>
#include <QVariantList>
#include <ostream>

// Failures show the texts themselves (found by argument-dependent look-up, so beside QString).
inline void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace pellurix::teste {

inline QString t(const char* texto)
{
    return QString::fromUtf8(texto);
}

inline Decimal d(const char* texto)
{
    return Decimal::fromString(QString::fromLatin1(texto));
}

// The first column of the first row, as text without trailing blanks ("" when there is no row).
inline QString valorSql(const QString& sql, const QVariantList& valores = {})
{
    return Consulta_Valor_SQL(sql, valores).toString().trimmed();
}

} // namespace pellurix::teste
