/*
 * Encodes text or bytes with zint and converts the result into whole-module positions, independent
 * of any drawing scale. Linear codes are read from zint's vector rectangles, the QR code from its
 * bitmap. Each public function creates its own symbol, sets its options before encoding, and
 * returns an empty result when any step fails.
 */
#include "shared/impressao/CodigoBarras.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <zint.h>

namespace pellurix {

namespace {

using SimboloZint = std::unique_ptr<zint_symbol, void (*)(zint_symbol*)>;

// The deleter frees the zint symbol on every path, early returns included. Readable text is
// switched off since only the bars are used.
SimboloZint novoSimbolo(int simbologia)
{
    SimboloZint simbolo(ZBarcode_Create(), ZBarcode_Delete);
    simbolo->symbology = simbologia;
    simbolo->show_hrt = 0;
    return simbolo;
}

// Zint's warning codes lie below ZINT_ERROR, so a symbol encoded with a warning still counts as a
// success.
bool codifica(zint_symbol* simbolo, const QByteArray& dados)
{
    return !dados.isEmpty()
        && ZBarcode_Encode(simbolo, reinterpret_cast<const unsigned char*>(dados.constData()), int(dados.size()))
        < ZINT_ERROR;
}

// The bars of an encoded linear symbol. The vector's unit depends on zint's scale: bars are measured
// against the symbol's width in modules.
BarrasCodigo barrasDoVetor(zint_symbol* simbolo)
{
    if (ZBarcode_Buffer_Vector(simbolo, 0) >= ZINT_ERROR || !simbolo->vector)
        return {};
    float inicio = 1e9F;
    float fim = 0;
    for (const zint_vector_rect* r = simbolo->vector->rectangles; r; r = r->next) {
        inicio = std::min(inicio, r->x);
        fim = std::max(fim, r->x + r->width);
    }
    BarrasCodigo codigo;
    codigo.modulos = simbolo->width;
    if (fim <= inicio || codigo.modulos <= 0)
        return {};
    // Example: bars spanning x = 10 to 210 in a symbol of 100 modules give a unit of 2, so a bar
    // at x = 16 with width 4 becomes (3, 2).
    const float unidade = (fim - inicio) / static_cast<float>(codigo.modulos);
    for (const zint_vector_rect* r = simbolo->vector->rectangles; r; r = r->next)
        codigo.barras.append({ static_cast<int>(std::lround((r->x - inicio) / unidade)),
            static_cast<int>(std::lround(r->width / unidade)) });
    std::sort(codigo.barras.begin(), codigo.barras.end());
    return codigo;
}

} // namespace

BarrasCodigo Barras_ITF(const QString& digitos)
{
    // The range test admits ASCII digits only; QChar::isDigit would also accept digits of other
    // scripts, which Latin-1 cannot hold.
    if (digitos.isEmpty() || digitos.size() % 2 != 0
        || !std::all_of(digitos.begin(), digitos.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return {};
    const SimboloZint simbolo = novoSimbolo(BARCODE_C25INTER);
    return codifica(simbolo.get(), digitos.toLatin1()) ? barrasDoVetor(simbolo.get()) : BarrasCodigo();
}

BarrasCodigo Barras_Code128(const QString& texto)
{
    const SimboloZint simbolo = novoSimbolo(BARCODE_CODE128);
    return codifica(simbolo.get(), texto.toLatin1()) ? barrasDoVetor(simbolo.get()) : BarrasCodigo();
}

MatrizQRCode Matriz_QRCode(const QByteArray& dados)
{
    const SimboloZint simbolo = novoSimbolo(BARCODE_QRCODE);
    simbolo->option_1 = 1; // level L
    simbolo->input_mode = DATA_MODE;
    simbolo->scale = 0.5F; // one pixel per module in the bitmap
    if (!codifica(simbolo.get(), dados) || ZBarcode_Buffer(simbolo.get(), 0) >= ZINT_ERROR || !simbolo->bitmap)
        return {};
    const int n = simbolo->width;
    if (n <= 0 || simbolo->rows != n || simbolo->bitmap_width < n || simbolo->bitmap_height < n)
        return {};
    MatrizQRCode m;
    // One light module is added on each side: a symbol of 21 modules gives a side of 23, and the
    // +1 offsets below leave that border false.
    m.lado = n + 2;
    m.modulos.fill(false, m.lado * m.lado);
    const int px = simbolo->bitmap_width / n;
    for (int linha = 0; linha < n; ++linha)
        for (int coluna = 0; coluna < n; ++coluna) {
            // The bitmap holds three bytes per pixel, and the red one is enough to tell dark from
            // light. With 2 pixels per module and a width of 42, module (1, 3) is read at byte 3 x
            // (2 x 42 + 6) = 270.
            const unsigned char* rgb = simbolo->bitmap + 3 * ((linha * px) * simbolo->bitmap_width + coluna * px);
            m.modulos[(linha + 1) * m.lado + coluna + 1] = rgb[0] < 128;
        }
    return m;
}

} // namespace pellurix
