/*
 * Text helpers for print layouts: they create fonts, append texts to a band, and fit a line to a
 * width by adding blanks, cutting a description or shrinking the font. The fitting ones work by
 * trial, measuring with Largura_Texto after each change.
 */
#include "dfe/printing/ui/ComumLayout.h"

#include "shared/impressao/CodigoBarras.h"

namespace pellurix::dfe::printing {

QFont FonteArial(qreal pixels, bool negrito, bool italico)
{
    QFont f(QStringLiteral("Arial"));
    // At 96 pixels and 72 points per inch, 12 pixels become 9 points.
    f.setPointSizeF(pixels * 0.75);
    f.setBold(negrito);
    f.setItalic(italico);
    return f;
}

void Empilha(
    Banda& banda, qreal largura, const QString& texto, const QFont& fonte, Qt::Alignment alinhamento, const QColor& cor)
{
    banda.memo(QRectF(0, banda.altura, largura, 0), texto, fonte, alinhamento);
    banda.ultimo().cor = cor;
}

void LinhaRotuloValor(Banda& banda, qreal largura, const QString& rotulo, const QString& valor, const QFont& fonte)
{
    const qreal y = banda.altura;
    // The label alone sets the row height; the value shares its rectangle.
    const qreal h = Altura_Texto(rotulo, fonte, largura);
    banda.texto(QRectF(0, y, largura, h), rotulo, fonte, Qt::AlignLeft | Qt::AlignTop);
    banda.texto(QRectF(0, y, largura, h), valor, fonte, Qt::AlignRight | Qt::AlignTop);
    banda.altura = y + h;
}

namespace {

// Replaces each bar with blanks until the text has total characters, the last gaps taking the
// remainder: "A|B|C" with total 8 lacks 5, giving gaps of 2 and 3.
QString espalharAte(const QString& texto, int total)
{
    const QStringList partes = texto.split(u'|');
    const int runs = int(partes.size()) - 1;
    if (runs <= 0)
        return texto;
    const int faltam = std::max(0, total - int(texto.size() - runs));
    const int base = faltam / runs;
    const int resto = faltam % runs;
    QString t = partes.first();
    for (int i = 1; i <= runs; ++i) {
        const int brancos = base + (i > runs - resto ? 1 : 0);
        t += QString(brancos, u' ') + partes[i];
    }
    return t;
}

} // namespace

QString EspalharTexto(const QString& texto, const QFont& fonte, qreal largura)
{
    int n = int(texto.size());
    QString melhor = espalharAte(texto, n);
    // Keeps the last attempt narrower than largura. The cap ends the loop for texts without bars,
    // which never grow.
    for (int guarda = 0; guarda < 400; ++guarda) {
        const QString proximo = espalharAte(texto, n + 1);
        if (Largura_Texto(proximo, fonte) >= largura)
            break;
        melhor = proximo;
        ++n;
    }
    return melhor;
}

QString AjustarDescricao(
    const QString& linha, const QString& marcador, const QString& descricao, const QFont& fonte, qreal largura)
{
    QString resultado;
    // Unlike EspalharTexto, returns the first attempt that reaches the width.
    for (int n = 10; n < 400; ++n) {
        QString d = descricao.left(n).leftJustified(n, u' ');
        resultado = QString(linha).replace(marcador, d);
        if (Largura_Texto(resultado, fonte) >= largura)
            break;
    }
    return resultado;
}

QFont FonteQueCabe(const QString& texto, QFont fonte, qreal largura)
{
    // Stops at 5 points even if the text is still too wide.
    while (fonte.pointSizeF() > 5 && Largura_Texto(texto, fonte) > largura)
        fonte.setPointSizeF(std::max(5.0, fonte.pointSizeF() - 1));
    return fonte;
}

void DesenhaQRCode(Banda& banda, const QRectF& area, const QString& texto)
{
    banda.qrCode(area, Matriz_QRCode(texto.toUtf8()));
}

} // namespace pellurix::dfe::printing
