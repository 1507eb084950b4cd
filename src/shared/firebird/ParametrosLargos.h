#pragma once

#include "shared/firebird/ComandoPreparado.h"

#include <QString>
#include <QVariantList>
#include <map>
#include <vector>

// A value bound to a parameter that the statement describes narrower than the value (a search typed
// longer than the column, a code with more figures than an INTEGER holds) makes the server refuse the whole
// statement ("string right truncation", "numeric value is out of range"). Such a parameter is cast to a
// type wide enough for the value, so a search finds nothing instead of failing, while a write into the
// narrower column still fails, as the column itself says.
namespace pellurix::firebird {

// The longest text a cast parameter holds (a VARCHAR of a one-byte character set).
inline constexpr unsigned kTextoMaisLargo = 32765;

// Parameter (0-based) -> the type it is cast to ("VARCHAR(n)", "BIGINT", "DOUBLE PRECISION"), for the
// values wider than their parameter; empty when all fit.
std::map<size_t, QString> parametrosEstreitos(const std::vector<CampoMensagem>& destinos, const QVariantList& valores);

// A text longer than the widest cast (pasted, not typed, into a search field) is cut to it: no column of the
// program is that wide, so the search still finds nothing.
void cortarAoMaisLargo(const std::vector<CampoMensagem>& destinos, QVariantList& valores);

// The statement with each of those parameter markers written "CAST(? AS <type>)"; empty when the markers
// found outside literals, quoted names and comments are not `parametros`.
QString sqlComParametrosLargos(const QString& sql, const std::map<size_t, QString>& largos, size_t parametros);

} // namespace pellurix::firebird
