#include "shared/impressao/ui/FilaBandas.h"

#include "shared/impressao/CodigoBarras.h"

#include <QImage>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

// One band of every kind of element, with the values that are easy to lose on the way: a null and an empty
// text, a rotation, a colour with alpha, an image and bar modules.
Banda filaBandaDeTodosOsTipos(int n)
{
    QImage logo(4, 3, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QFont negrito(QStringLiteral("DejaVu Sans"), 9, QFont::Bold);
    Banda b;
    b.altura = 7.25 + n;
    b.paginaMinima = n % 3;
    b.texto(QRectF(1.5, 0.25, 40.125, 4), QStringLiteral("Linha %1 — ação").arg(n), negrito, Qt::AlignRight, true);
    b.texto(QRectF(0, 0, 1, 1), QString(), QFont());
    b.texto(QRectF(0, 0, 1, 1), QStringLiteral(""), QFont(QStringLiteral("DejaVu Sans Mono"), 7));
    b.textoGirado(QRectF(2, 2, 10, 30), QStringLiteral("girado"), negrito, 90);
    b.imagem(QRectF(0, 0, 18, 18), logo);
    b.linha(0, 1, 100, 1, 0.35);
    b.preenchido(QRectF(3, 3, 5, 5), QColor(10, 20, 30, 40));
    b.elementos.last().cor = QColor::fromHsvF(0.3, 0.5, 0.7);
    b.codigoBarras(QRectF(0, 5, 50, 10), BarrasCodigo { { { 0, 2 }, { 3, 1 }, { 6, 3 } }, 11 });
    return b;
}

void filaConfereIgual(const Banda& lida, const Banda& dada)
{
    EXPECT_EQ(lida.altura, dada.altura);
    EXPECT_EQ(lida.paginaMinima, dada.paginaMinima);
    ASSERT_EQ(lida.elementos.size(), dada.elementos.size());
    for (qsizetype i = 0; i < dada.elementos.size(); ++i) {
        SCOPED_TRACE(i);
        const ElementoBanda& a = lida.elementos[i];
        const ElementoBanda& e = dada.elementos[i];
        EXPECT_EQ(a.tipo, e.tipo);
        EXPECT_EQ(a.area, e.area);
        EXPECT_EQ(a.texto, e.texto);
        EXPECT_EQ(a.texto.isNull(), e.texto.isNull());
        EXPECT_EQ(a.fonte, e.fonte);
        EXPECT_EQ(a.fonte.resolveMask(), e.fonte.resolveMask());
        EXPECT_EQ(a.alinhamento, e.alinhamento);
        EXPECT_EQ(a.quebraLinhas, e.quebraLinhas);
        EXPECT_EQ(a.imagem, e.imagem);
        EXPECT_EQ(a.espessura, e.espessura);
        EXPECT_EQ(a.cor, e.cor);
        EXPECT_EQ(a.rotacao, e.rotacao);
        EXPECT_EQ(a.modulos, e.modulos);
    }
}

// In memory and past the limit on a temporary file, read in order and out of order, every value comes back.
TEST(FilaBandas, DevolveCadaBandaComoFoiDada)
{
    for (const qint64 limite : { qint64(1) << 30, qint64(0) }) {
        SCOPED_TRACE(limite);
        FilaBandas fila(limite);
        QList<Banda> dadas;
        for (int n = 0; n < 50; ++n) {
            dadas.append(filaBandaDeTodosOsTipos(n));
            EXPECT_EQ(fila.guardar(dadas.last()), n);
        }
        for (int n = 0; n < 50; ++n)
            filaConfereIgual(fila.ler(n), dadas[n]);
        filaConfereIgual(fila.ler(7), dadas[7]);
        filaConfereIgual(fila.ler(3), dadas[3]);
        filaConfereIgual(fila.ler(49), dadas[49]);
    }
}

} // namespace
} // namespace pellurix
