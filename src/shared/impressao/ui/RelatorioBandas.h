#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <functional>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

// Graphic reports built in code as bands: a page header and footer on every page, a detail band per row,
// group headers and footers when a group's key changes, and a summary after the last row. Positions and
// sizes are in millimetres from the band's top-left corner; the layer paints on any paged device
// (a PDF writer, a printer, the preview's printer).
namespace pellurix {

struct BarrasCodigo;
struct MatrizQRCode;

struct ElementoBanda {
    // Modulos: dark squares or bars of a bar code or QR code, painted crisp.
    enum class Tipo { Texto, Imagem, Linha, Retangulo, Preenchido, Modulos };
    Tipo tipo = Tipo::Texto;
    QRectF area; // mm; a line goes from the top-left to the bottom-right corner
    QString texto;
    QFont fonte;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    bool quebraLinhas = false;
    QImage imagem;
    qreal espessura = 0.2; // mm, lines and rectangles
    QColor cor = Qt::black; // text, line or fill
    qreal rotacao = 0; // text: degrees counter-clockwise about the area's centre (the area is the unrotated box)
    QList<QRectF> modulos; // Modulos: mm from the area's top-left corner
};

struct Banda {
    qreal altura = 0; // mm
    // A body band that must not print before this page starts a new page when it would (0: anywhere).
    int paginaMinima = 0;
    QList<ElementoBanda> elementos;

    Banda& texto(const QRectF& area, const QString& texto, const QFont& fonte,
        Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter, bool quebraLinhas = false);
    Banda& imagem(const QRectF& area, const QImage& imagem);
    Banda& linha(qreal x1, qreal y1, qreal x2, qreal y2, qreal espessura = 0.2);
    Banda& retangulo(const QRectF& area, qreal espessura = 0.2);
    // A solid area (bar-code bars, a shaded background), black unless a colour is given.
    Banda& preenchido(const QRectF& area, const QColor& cor = Qt::black);
    // A text that wraps inside the width and makes its area, and the band, as tall as it needs (never
    // shorter than the area given).
    Banda& memo(const QRectF& area, const QString& texto, const QFont& fonte,
        Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop);
    // A text turned by that many degrees counter-clockwise, centred in the area.
    Banda& textoGirado(const QRectF& area, const QString& texto, const QFont& fonte, qreal graus);
    // Bars stretched over the area's width, as tall as the area.
    Banda& codigoBarras(const QRectF& area, const BarrasCodigo& barras);
    // The code as the largest square that fits the area, centred; nothing for an empty matrix.
    Banda& qrCode(const QRectF& area, const MatrizQRCode& matriz);
    // The element added last (to change its colour and the like).
    ElementoBanda& ultimo() { return elementos.last(); }
};

// Height in mm of a text wrapped inside that width in mm (at least one line).
qreal Altura_Texto(const QString& texto, const QFont& fonte, qreal largura);
// Width in mm of a text on one line.
qreal Largura_Texto(const QString& texto, const QFont& fonte);

// What a page band may show: its page number and the report's page count.
struct ContextoPagina {
    int pagina = 1;
    int totalPaginas = 1;
};

struct GrupoBandas {
    std::function<QString(int linha)> chave;
    std::function<Banda(int linha)> cabecalho; // first row of the group
    std::function<Banda(int linha)> rodape; // last row of the group
    // The group starts on a new page when it does not fit in what is left of this one but fits on a page.
    bool manterJunto = false;
};

// One dataset of a report: its title, its column header, its rows with their groups, and its summary.
struct SecaoBandas {
    std::function<Banda()> bandaTitulo; // once, at the top of the section's body
    std::function<Banda()> cabecalhoColunas; // after the title, and at the top of every later page of the section
    int linhas = 0;
    std::function<Banda(int linha)> detalhe;
    QList<GrupoBandas> grupos; // outermost first
    std::function<Banda()> sumario;
};

struct RelatorioBandas : SecaoBandas {
    QPageSize tamanhoPagina = QPageSize(QPageSize::A4);
    // A roll: one page as long as its content (the size's width, the margins and the bands).
    bool alturaPeloConteudo = false;
    QRectF margens = QRectF(10, 10, 10, 10); // left, top, right, bottom in mm (x, y, width, height)
    QString titulo;
    QString palavrasChave; // of the PDF
    int copias = 1; // the whole report again, each copy numbered from page 1

    std::function<Banda(const ContextoPagina&)> cabecalhoPagina; // its height may differ on the first page
    std::function<Banda(const ContextoPagina&)> rodapePagina; // its height may differ from page to page
    // Further datasets printed one after the other after this one's summary, each with its own bands; the
    // page header and footer and one page numbering stay the report's.
    QList<SecaoBandas> secoes;

    qreal larguraUtil() const; // mm between the side margins
};

// A page of the report as laid out: its elements, their areas in mm from the page's top-left corner.
struct PaginaRelatorio {
    QPageSize tamanho = QPageSize(QPageSize::A4);
    QList<ElementoBanda> elementos;
};
// Every page of every copy in print order; the file exports start from it.
QList<PaginaRelatorio> Paginas_Relatorio(const RelatorioBandas& relatorio);
// The same pages handed over one at a time as each is laid out (the handler answers false to stop): only one
// page's drawing is held at once, however long the report. Answers the pages handed over.
int Percorre_Paginas_Relatorio(
    const RelatorioBandas& relatorio, const std::function<bool(const PaginaRelatorio&)>& recebePagina);
// Several documents in one job: the pages of each in turn, each numbering its own pages from 1.
QList<PaginaRelatorio> Paginas_Relatorios(const QList<RelatorioBandas>& relatorios);

// Paints the report on the device, one device page per report page; answers the number of pages of one
// copy, 0 when the device cannot be painted on (a file that cannot be written).
int Desenha_Relatorio(const RelatorioBandas& relatorio, QPagedPaintDevice& dispositivo);
// Several documents in one job, each page on a device page of its own size; answers the pages painted.
int Desenha_Paginas(const QList<PaginaRelatorio>& paginas, QPagedPaintDevice& dispositivo);

// What a PDF says of itself (the document information that pdfinfo shows).
struct InfoPDF {
    QString titulo;
    QString palavrasChave;
    QString criador = QStringLiteral("Pellurix");
};
// The documents as one PDF, written to the device. Empty when there are no pages.
QByteArray PDF_Relatorios(const QList<RelatorioBandas>& relatorios, const InfoPDF& info);
// The report as a PDF file. False when the file cannot be written.
bool Gera_PDF_Relatorio(const RelatorioBandas& relatorio, const QString& arquivo);
// The PDF written whole or not at all: a temporary file beside it, renamed at the end, so a failed write
// leaves neither a half file nor a damaged older one. False when it cannot be written.
bool Grava_Arquivo_Inteiro(const QString& arquivo, const QByteArray& conteudo);
// Paints laid-out elements on a painter at that many device pixels per millimetre.
void Pinta_Elementos(QPainter& pintor, const QList<ElementoBanda>& elementos, qreal pxPorMm);

} // namespace pellurix
