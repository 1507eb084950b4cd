#pragma once

#include <QList>
#include <QString>
#include <utility>

// Bars of printed bar codes, as positions for the band layer to paint.
namespace pellurix {

// Interleaved 2 of 5 without check digit: (start, width) of each bar in modules from the left edge, and
// the symbol's width in modules. Empty for a text that is not an even count of digits.
struct BarrasCodigo {
    QList<std::pair<int, int>> barras;
    int modulos = 0;
};
BarrasCodigo Barras_ITF(const QString& digitos);

} // namespace pellurix
