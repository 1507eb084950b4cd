#include "shared/impressao/CodigoBarras.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <zint.h>

namespace pellurix {

BarrasCodigo Barras_ITF(const QString& digitos)
{
    if (digitos.isEmpty() || digitos.size() % 2 != 0
        || !std::all_of(digitos.begin(), digitos.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return {};
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> simbolo(ZBarcode_Create(), ZBarcode_Delete);
    simbolo->symbology = BARCODE_C25INTER;
    simbolo->show_hrt = 0;
    const QByteArray dados = digitos.toLatin1();
    if (ZBarcode_Encode(simbolo.get(), reinterpret_cast<const unsigned char*>(dados.constData()), dados.size())
            >= ZINT_ERROR
        || ZBarcode_Buffer_Vector(simbolo.get(), 0) >= ZINT_ERROR || !simbolo->vector)
        return {};
    // The vector's unit depends on zint's scale: bars are measured against the symbol's width in modules.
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
    const float unidade = (fim - inicio) / static_cast<float>(codigo.modulos);
    for (const zint_vector_rect* r = simbolo->vector->rectangles; r; r = r->next)
        codigo.barras.append({ static_cast<int>(std::lround((r->x - inicio) / unidade)),
            static_cast<int>(std::lround(r->width / unidade)) });
    std::sort(codigo.barras.begin(), codigo.barras.end());
    return codigo;
}

} // namespace pellurix
