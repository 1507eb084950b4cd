#pragma once

#include "shared/firebird/ComandoPreparado.h"

#include <QString>
#include <QVariantList>
#include <map>
#include <vector>

// A text bound to a parameter that the statement describes shorter than the text (a search typed longer
// than the column) makes the server refuse the whole statement with "string right truncation". Such a
// parameter is cast to a text wide enough for the value, so a search finds nothing instead of failing,
// and a write into a shorter column still fails, as the column's own length says.
namespace pellurix::firebird {

// The longest text a cast parameter holds (a VARCHAR of a one-byte character set).
inline constexpr unsigned kTextoMaisLargo = 32765;

// Parameter (0-based) -> width needed, for the texts longer than their parameter; empty when all fit.
std::map<size_t, unsigned> parametrosCurtos(const std::vector<CampoMensagem>& destinos, const QVariantList& valores);

// The statement with each of those parameter markers written "CAST(? AS VARCHAR(n))"; empty when the
// markers found outside literals, quoted names and comments are not `parametros`.
QString sqlComParametrosLargos(const QString& sql, const std::map<size_t, unsigned>& largos, size_t parametros);

} // namespace pellurix::firebird
