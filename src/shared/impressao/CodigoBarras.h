#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

// Bars of printed bar codes, as positions for the band layer to paint.
namespace pellurix {

// (start, width) of each bar in modules from the left edge, and the symbol's width in modules.
struct BarrasCodigo {
    QList<std::pair<int, int>> barras;
    int modulos = 0;
};
// Interleaved 2 of 5 without check digit. Empty for a text that is not an even count of digits.
BarrasCodigo Barras_ITF(const QString& digitos);
// Code 128; an even count of digits is written in set C (two digits per symbol). Empty when it cannot be
// encoded.
BarrasCodigo Barras_Code128(const QString& texto);

// A QR code as its square of modules, the quiet zone of one module included: escuro(linha, coluna).
struct MatrizQRCode {
    int lado = 0;
    QList<bool> modulos; // row by row
    bool escuro(int linha, int coluna) const { return modulos.at(linha * lado + coluna); }
};
// Error correction level L; the bytes are encoded as given (no byte-order mark, no character-set
// designator), so a phone reads back exactly them. Empty (lado 0) when they do not fit a QR code.
MatrizQRCode Matriz_QRCode(const QByteArray& dados);

} // namespace pellurix
