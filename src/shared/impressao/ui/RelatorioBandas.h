#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;

// Graphic reports built in code as bands: a page header and footer on every page, a detail band per row,
// group headers and footers when a group's key changes, and a summary after the last row. Positions and
// sizes are in millimetres from the band's top-left corner; the layer paints on any paged device
// (a PDF writer, a printer, the preview's printer).
namespace pellurix {

struct ElementoBanda {
    enum class Tipo { Texto, Imagem, Linha, Retangulo, Preenchido };
    Tipo tipo = Tipo::Texto;
    QRectF area; // mm; a line goes from the top-left to the bottom-right corner
    QString texto;
    QFont fonte;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    bool quebraLinhas = false;
    QImage imagem;
    qreal espessura = 0.2; // mm, lines and rectangles
    QColor cor = Qt::black; // of a filled area
};

struct Banda {
    qreal altura = 0; // mm
    QList<ElementoBanda> elementos;

    Banda& texto(const QRectF& area, const QString& texto, const QFont& fonte,
        Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter, bool quebraLinhas = false);
    Banda& imagem(const QRectF& area, const QImage& imagem);
    Banda& linha(qreal x1, qreal y1, qreal x2, qreal y2, qreal espessura = 0.2);
    Banda& retangulo(const QRectF& area, qreal espessura = 0.2);
    // A solid area: black (bar-code bars) or a colour (a highlighted box, painted before its texts).
    Banda& preenchido(const QRectF& area, const QColor& cor = Qt::black);
};

// What a page band may show: its page number and the report's page count.
struct ContextoPagina {
    int pagina = 1;
    int totalPaginas = 1;
};

struct GrupoBandas {
    std::function<QString(int linha)> chave;
    std::function<Banda(int linha)> cabecalho; // first row of the group
    std::function<Banda(int linha)> rodape; // last row of the group
};

struct RelatorioBandas {
    QPageSize tamanhoPagina = QPageSize(QPageSize::A4);
    QRectF margens = QRectF(10, 10, 10, 10); // left, top, right, bottom in mm (x, y, width, height)
    QString titulo;
    int copias = 1; // the whole report again, each copy numbered from page 1

    std::function<Banda(const ContextoPagina&)> cabecalhoPagina;
    std::function<Banda(const ContextoPagina&)> rodapePagina;
    int linhas = 0;
    std::function<Banda(int linha)> detalhe;
    QList<GrupoBandas> grupos; // outermost first
    std::function<Banda()> sumario;

    qreal larguraUtil() const; // mm between the side margins
};

// A page of the report as laid out: its elements, their areas in mm from the page's top-left corner.
struct PaginaRelatorio {
    QList<ElementoBanda> elementos;
};
// Every page of every copy in print order; the painter and the file exports all start from it.
QList<PaginaRelatorio> Paginas_Relatorio(const RelatorioBandas& relatorio);

// Paints the report on the device, one device page per report page; answers the number of pages of one
// copy, 0 when the device cannot be painted on (a file that cannot be written).
int Desenha_Relatorio(const RelatorioBandas& relatorio, QPagedPaintDevice& dispositivo);
// The report as a PDF file. False when the file cannot be written.
bool Gera_PDF_Relatorio(const RelatorioBandas& relatorio, const QString& arquivo);
// Paints laid-out elements on a painter at that many device pixels per millimetre.
void Pinta_Elementos(QPainter& pintor, const QList<ElementoBanda>& elementos, qreal pxPorMm);

} // namespace pellurix
