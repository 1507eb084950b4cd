/*
 * Adds bold text lines below a report's summary band by wrapping the function that draws it, so
 * repeated calls stack their lines.
 */
#include "reports/services/forms/LinhasDoSumario.h"

namespace pellurix::relatorios {

void Acrescenta_Linhas_Sumario(RelatorioBandas& r, const QStringList& textos)
{
    // The width is read once here, so margins and page size must be set before the call.
    constexpr qreal linha = 4.5;
    const auto anterior = r.sumario;
    const qreal largura = r.larguraUtil();
    r.sumario = [anterior, textos, largura] {
        Banda b = anterior ? anterior() : Banda();
        QFont fonte(QStringLiteral("Arial"));
        fonte.setPointSizeF(8);
        fonte.setBold(true);
        // Starting from a height of 10, two non-empty lines end at 10 + 9 + 1 = 20.
        qreal y = b.altura;
        for (const QString& t : textos) {
            if (t.isEmpty())
                continue;
            b.texto(QRectF(0, y, largura, linha), t, fonte);
            y += linha;
        }
        b.altura = y + 1;
        return b;
    };
}

} // namespace pellurix::relatorios
