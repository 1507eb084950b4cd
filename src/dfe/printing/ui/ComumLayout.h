#pragma once

#include "shared/impressao/ui/RelatorioBandas.h"

#include <QFont>
#include <QString>
#include <QStringList>

// Pieces the DANFC-e layouts share: sizes given in screen pixels (96 per inch), the report fonts, text
// spreading and fitting measured in the font that prints them, and the QR code.
namespace pellurix::dfe::printing {

constexpr qreal kMmPorPx = 25.4 / 96;
inline qreal px(qreal pixels)
{
    return pixels * kMmPorPx;
}

// Arial at a size in pixels (as the layouts are designed).
QFont FonteArial(qreal pixels, bool negrito = false, bool italico = false);

// Appends texts one under another at the band's current bottom, each growing with its text.
void Empilha(Banda& banda, qreal largura, const QString& texto, const QFont& fonte,
    Qt::Alignment alinhamento = Qt::AlignHCenter | Qt::AlignTop, const QColor& cor = Qt::black);
// A caption on the left and a value on the right of one line at the band's bottom.
void LinhaRotuloValor(Banda& banda, qreal largura, const QString& rotulo, const QString& valor, const QFont& fonte);

// Each "|" of the text replaced by runs of blanks so the text grows as wide as it can while staying
// narrower than the width (the runs share the blanks; the last runs take one more each).
QString EspalharTexto(const QString& texto, const QFont& fonte, qreal largura);
// The line with the description cut or padded to the count of characters that first makes the line at
// least as wide as the width; marcador in the line stands for the description.
QString AjustarDescricao(
    const QString& linha, const QString& marcador, const QString& descricao, const QFont& fonte, qreal largura);
// The largest font, from the one given down to 5 points, in which the text fits the width.
QFont FonteQueCabe(const QString& texto, QFont fonte, qreal largura);

// The QR code of the text's exact UTF-8 bytes.
void DesenhaQRCode(Banda& banda, const QRectF& area, const QString& texto);

} // namespace pellurix::dfe::printing
