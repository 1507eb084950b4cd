/*
 * Turns the laid-out pages of a report into the bytes of an HTML, RTF, Excel or JPEG file and
 * writes them; PDF is handed to Gera_PDF_Relatorio instead. Exporta_Relatorio picks the format;
 * the other builders take their pages from Paginas_Relatorio and return a byte array, and
 * gravaArquivo treats an empty one as a failure. Element areas are in millimetres from the page
 * corner: HTML keeps that unit, RTF converts it to twips, JPEG scales it to pixels, and Excel uses
 * it only to group texts into rows and columns. The helpers keep no state between calls.
 */
#include "shared/impressao/ui/ExportaRelatorio.h"

#include "shared/impressao/PlanilhaXls.h"
#include "shared/impressao/ui/RelatorioBandas.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <map>

namespace pellurix {

namespace {

// A twip is 1/1440 inch, so 1 mm is about 56.69 twips and a 210 mm wide page comes to 11906.
constexpr qreal kTwipsPorMm = 1440.0 / 25.4;
constexpr qreal kMmPorPonto = 25.4 / 72.0;

qreal pontos(const QFont& fonte)
{
    // Qt answers -1 here for a font whose size was set in pixels, hence the second path.
    if (fonte.pointSizeF() > 0)
        return fonte.pointSizeF();
    // Pixels count as 96 to the inch, so 16 px gives 12 pt; a font with neither size falls back to
    // 10 pt.
    return fonte.pixelSize() > 0 ? fonte.pixelSize() * 0.75 : 10.0;
}

QSizeF tamanhoPagina(const RelatorioBandas& r)
{
    return r.tamanhoPagina.size(QPageSize::Millimeter);
}

QString mm(qreal valor)
{
    // QString::number writes a decimal point whatever the locale, as CSS needs: 12.5 gives
    // "12.50mm".
    return QString::number(valor, 'f', 2) + QStringLiteral("mm");
}

QByteArray png(const QImage& imagem)
{
    QByteArray dados;
    QBuffer buffer(&dados);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return dados;
}

// The place of an image inside its area: the picture keeps its proportions from the top-left corner.
QRectF areaImagem(const ElementoBanda& e)
{
    // A 400 x 200 pixel image in a 30 x 30 mm area becomes 30 x 15 mm, leaving the lower half of
    // the area empty.
    const QSizeF ajustado = QSizeF(e.imagem.size()).scaled(e.area.size(), Qt::KeepAspectRatio);
    return QRectF(e.area.topLeft(), ajustado);
}

// The width a one-line text takes in its font, in mm (as the painter draws it, whatever the area).
qreal larguraTexto(const ElementoBanda& e)
{
    // Measuring at 100 pixels gives a width in ems that barely suffers from rounding at small
    // sizes. An advance of 550 is 5.5 em, which in a 10 pt font makes 5.5 x 10 x 0.3528 = 19.4 mm.
    QFont f = e.fonte;
    f.setPixelSize(100);
    const qreal ems = QFontMetricsF(f).horizontalAdvance(e.texto) / 100.0;
    return ems * pontos(e.fonte) * kMmPorPonto;
}

// A one-line text wider than its area stays on its line and runs out of the area on the side its
// alignment gives, as on the printed page, but not off the page; room is added for a reader whose font
// measures a little wider.
QRectF areaDeUmaLinha(const ElementoBanda& e, qreal larguraPagina)
{
    // A 20 mm text asks for 23 mm; if the area already has that much, it is used unchanged.
    const qreal largura = larguraTexto(e) * 1.1 + 1.0;
    if (largura <= e.area.width())
        return e.area;
    // The edge the text is aligned to stays put and the opposite one moves. Right-aligned text
    // needing 23 mm in an area from 20 to 40 mm gets a box from 17 to 40; centred text grows by
    // half the difference on each side.
    QRectF a = e.area;
    if (e.alinhamento & Qt::AlignRight)
        a.setLeft(a.right() - largura);
    else if (e.alinhamento & Qt::AlignHCenter)
        a.adjust(-(largura - a.width()) / 2, 0, (largura - a.width()) / 2, 0);
    else
        a.setWidth(largura);
    // Cutting at the page edges can leave the box narrower than the area it came from, when that
    // area itself reaches past the page; the original area is then kept.
    a.setLeft(std::max<qreal>(a.left(), 0));
    a.setRight(std::min(a.right(), larguraPagina));
    return a.width() > e.area.width() ? a : e.area;
}

// ---- HTML: a page box per page, each text in a box at its place, the rules drawn by SVG.

QString html(const QString& texto)
{
    return texto.toHtmlEscaped();
}

// Inline style of one text box. The boxes are flex containers by the style sheet of
// Relatorio_Em_Html, so justify-content places the text across and align-items places it down;
// text-align is still needed to align the lines of a text that has several.
QString estiloTexto(const ElementoBanda& e)
{
    // All values go in through a single arg call, so a percent sign in a font name is not taken
    // for a later placeholder.
    QString s = QStringLiteral("left:%1;top:%2;width:%3;height:%4;font-family:'%5';font-size:%6pt;")
                    .arg(mm(e.area.x()), mm(e.area.y()), mm(e.area.width()), mm(e.area.height()),
                        html(e.fonte.family()), QString::number(pontos(e.fonte), 'f', 1));
    if (e.fonte.bold())
        s += QStringLiteral("font-weight:bold;");
    if (e.fonte.italic())
        s += QStringLiteral("font-style:italic;");
    if (e.fonte.underline())
        s += QStringLiteral("text-decoration:underline;");
    if (e.alinhamento & Qt::AlignHCenter)
        s += QStringLiteral("justify-content:center;text-align:center;");
    else if (e.alinhamento & Qt::AlignRight)
        s += QStringLiteral("justify-content:flex-end;text-align:right;");
    // With neither flag the flex default applies and the text starts at the top of its box.
    if (e.alinhamento & Qt::AlignVCenter)
        s += QStringLiteral("align-items:center;");
    else if (e.alinhamento & Qt::AlignBottom)
        s += QStringLiteral("align-items:flex-end;");
    // A wrapped text keeps to its area; a one-line text runs out of it as on the printed page.
    if (e.quebraLinhas)
        s += QStringLiteral("white-space:pre-wrap;overflow:hidden;");
    return s;
}

// Draws the rules of one page as a single SVG the size of the page. The viewBox is in millimetres,
// so element coordinates are written without conversion.
QString svgDaPagina(const PaginaRelatorio& pagina, const QSizeF& tamanho)
{
    QString svg;
    for (const ElementoBanda& e : pagina.elementos) {
        const QString espessura = QString::number(e.espessura, 'f', 2);
        switch (e.tipo) {
        // A line's area holds its two end points, not a box: width or height may be negative for a
        // line that runs left or up.
        case ElementoBanda::Tipo::Linha:
            svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"#000\" stroke-width=\"%5\"/>")
                       .arg(e.area.left())
                       .arg(e.area.top())
                       .arg(e.area.right())
                       .arg(e.area.bottom())
                       .arg(espessura);
            break;
        case ElementoBanda::Tipo::Retangulo:
            svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"none\" stroke=\"#000\" "
                                  "stroke-width=\"%5\"/>")
                       .arg(e.area.x())
                       .arg(e.area.y())
                       .arg(e.area.width())
                       .arg(e.area.height())
                       .arg(espessura);
            break;
        case ElementoBanda::Tipo::Preenchido:
            svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"#000\"/>")
                       .arg(e.area.x())
                       .arg(e.area.y())
                       .arg(e.area.width())
                       .arg(e.area.height());
            break;
        // Texts and images are written by Relatorio_Em_Html as boxes of their own.
        default:
            break;
        }
    }
    // A page without rules gets no SVG element at all.
    if (svg.isEmpty())
        return {};
    return QStringLiteral("<svg class=\"g\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %3 %4\">")
               .arg(mm(tamanho.width()), mm(tamanho.height()))
               .arg(tamanho.width())
               .arg(tamanho.height())
        + svg + QStringLiteral("</svg>\n");
}

// ---- RTF: every text and picture in a frame placed on the page, the rules as drawing objects.

QByteArray rtf(const QString& texto)
{
    // Escapes text for RTF and leaves the result in pure ASCII, so the code page named in the
    // header does not matter for it.
    QByteArray saida;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // These three characters are RTF syntax and would otherwise start a control word or open
        // or close a group.
        if (u == '\\' || u == '{' || u == '}') {
            saida += '\\';
            saida += static_cast<char>(u);
        } else if (u == '\n') {
            saida += "\\line ";
        } else if (u >= 0x20 && u < 0x80) {
            saida += static_cast<char>(u);
        } else if (u >= 0x80) {
            saida += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
        }
    }
    return saida;
}

QByteArray twips(qreal milimetros)
{
    // RTF parameters are whole numbers, so the position is rounded to the nearest twip.
    return QByteArray::number(qRound(milimetros * kTwipsPorMm));
}

QByteArray quadro(const QRectF& area)
{
    // Starts a paragraph as a frame measured from the page corner. \pard\plain clears what the
    // previous frame had set. The negative \absh asks for an exact height, and the 0.5 mm minimum
    // keeps width and height from reaching 0, which RTF reads as automatic.
    return "\\pard\\plain\\pvpg\\phpg\\posx" + twips(area.x()) + "\\posy" + twips(area.y()) + "\\absw"
        + twips(std::max<qreal>(area.width(), 0.5)) + "\\absh-" + twips(std::max<qreal>(area.height(), 0.5));
}

QByteArray desenho(const ElementoBanda& e)
{
    // The box must have positive sizes, while the direction of a line is only in the signs of its
    // area, so it is worked out separately below.
    const QRectF r = e.area.normalized();
    QByteArray d = "{\\*\\do\\dobxpage\\dobypage\\dodhgt8192";
    if (e.tipo == ElementoBanda::Tipo::Linha) {
        // True when the line falls from left to right. From (10, 20) to (50, 5) it is false, and
        // the points, relative to the box corner, are (0, 15) and (40, 0) in mm; without this a
        // rising line would be drawn falling.
        const bool desce = (e.area.left() <= e.area.right()) == (e.area.top() <= e.area.bottom());
        d += "\\dpline\\dpptx0\\dppty" + twips(desce ? 0 : r.height()) + "\\dpptx" + twips(r.width()) + "\\dppty"
            + twips(desce ? r.height() : 0);
    } else {
        d += "\\dprect";
    }
    d += "\\dpx" + twips(r.x()) + "\\dpy" + twips(r.y()) + "\\dpxsize" + twips(r.width()) + "\\dpysize"
        + twips(r.height());
    // A filled area is solid black without an outline, so its size is not increased by a border;
    // the others have an outline of their own thickness and no fill.
    if (e.tipo == ElementoBanda::Tipo::Preenchido)
        d += "\\dpfillfgcr0\\dpfillfgcg0\\dpfillfgcb0\\dpfillbgcr0\\dpfillbgcg0\\dpfillbgcb0\\dpfillpat1\\dplinehollow";
    else
        d += "\\dpfillpat0\\dplinew" + twips(e.espessura) + "\\dplinecor0\\dplinecog0\\dplinecob0\\dplinesolid";
    return d + "}";
}

// ---- Excel: texts to the cells of their row and column.

// Places closer than the tolerance share a row or a column.
QList<qreal> agrupa(QList<qreal> valores, qreal tolerancia)
{
    // Sorted first because groups are opened in ascending order, which indice also relies on; the
    // list is taken by value, so the caller's order is untouched.
    std::sort(valores.begin(), valores.end());
    QList<qreal> grupos;
    // The distance is measured from the first value of the group, not from the previous value, so
    // a run of close values cannot stretch a group. With a tolerance of 2, the values 10, 11.5 and
    // 13 give the groups 10 and 13.
    for (const qreal v : valores)
        if (grupos.isEmpty() || v - grupos.last() > tolerancia)
            grupos.append(v);
    return grupos;
}

// The group a value falls in: the last one starting at or before it.
int indice(const QList<qreal>& grupos, qreal valor)
{
    // Expects ascending groups. With 10 and 13, a value of 11.5 gives 0 and 13 gives 1; a value
    // before the first group also gives 0.
    int i = 0;
    for (int g = 0; g < grupos.size(); ++g)
        if (grupos[g] <= valor + 1e-6)
            i = g;
    return i;
}

bool gravaArquivo(const QByteArray& dados, const QString& arquivo)
{
    // Checked before the file is opened, so a failed builder does not replace an existing file
    // with an empty one.
    if (dados.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and puts it in place at commit; returning earlier
    // leaves a previous file of that name as it was.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(dados) != dados.size())
        return false;
    return f.commit();
}

// Paints the pages into one tall image. At 150 dots per inch an A4 page is 1240 x 1754 pixels, so
// two pages make an image 3508 high.
QByteArray jpeg(const RelatorioBandas& relatorio)
{
    constexpr qreal kPontosPorPolegada = 150;
    const qreal pxPorMm = kPontosPorPolegada / 25.4;
    const QSizeF tamanho = tamanhoPagina(relatorio);
    const QList<PaginaRelatorio> paginas = Paginas_Relatorio(relatorio);
    const int largura = qRound(tamanho.width() * pxPorMm);
    const int alturaPagina = qRound(tamanho.height() * pxPorMm);
    // At least one page height is reserved, so a report without pages gives a blank page instead
    // of a null image.
    QImage imagem(largura, alturaPagina * std::max<int>(1, static_cast<int>(paginas.size())), QImage::Format_RGB32);
    // The image is null when its memory cannot be allocated, which a long report makes more
    // likely; the empty result makes the export answer false.
    if (imagem.isNull())
        return {};
    // The resolution is stored per metre (5906) so that viewers can show and print the picture at
    // its real size.
    imagem.setDotsPerMeterX(qRound(kPontosPorPolegada / 0.0254));
    imagem.setDotsPerMeterY(qRound(kPontosPorPolegada / 0.0254));
    // A new QImage has undefined contents, and the pages do not paint their own background.
    imagem.fill(Qt::white);
    {
        // The inner block ends the painter before the image is encoded.
        QPainter p(&imagem);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        for (int i = 0; i < paginas.size(); ++i) {
            p.save();
            // Each page is painted in its own coordinates, shifted down by the pages before it;
            // save and restore keep the shifts from adding up.
            p.translate(0, i * alturaPagina);
            Pinta_Elementos(p, paginas[i].elementos, pxPorMm);
            p.restore();
            // A thin grey line marks where each page after the first begins. It is drawn after
            // restore, in coordinates of the whole image.
            if (i > 0) {
                p.setPen(QPen(Qt::gray, 1));
                p.drawLine(0, i * alturaPagina, largura, i * alturaPagina);
            }
        }
    }
    QByteArray dados;
    QBuffer buffer(&dados);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter escritor(&buffer, "JPEG");
    escritor.setQuality(90);
    if (!escritor.write(imagem))
        return {};
    return dados;
}

} // namespace

std::optional<FormatoExportacao> Formato_Exportacao(const QString& alvo)
{
    // Spaces around the name are ignored, so " pdf " is accepted.
    const QString a = alvo.trimmed().toUpper();
    if (a == QLatin1String("PDF"))
        return FormatoExportacao::PDF;
    if (a == QLatin1String("HTML"))
        return FormatoExportacao::HTML;
    if (a == QLatin1String("RTF"))
        return FormatoExportacao::RTF;
    if (a == QLatin1String("XLS"))
        return FormatoExportacao::XLS;
    if (a == QLatin1String("JPG"))
        return FormatoExportacao::JPG;
    return std::nullopt;
}

QString Extensao_Exportacao(FormatoExportacao formato)
{
    switch (formato) {
    case FormatoExportacao::PDF:
        return QStringLiteral(".PDF");
    case FormatoExportacao::HTML:
        return QStringLiteral(".HTML");
    case FormatoExportacao::RTF:
        return QStringLiteral(".RTF");
    case FormatoExportacao::XLS:
        return QStringLiteral(".XLS");
    case FormatoExportacao::JPG:
        return QStringLiteral(".JPG");
    }
    // Reached only with a value outside the enum. Without a default case, the compiler can warn
    // when a new format is not handled above.
    return {};
}

// Builds one self-contained page: style sheet, then one positioned box per report page, holding
// its rules first and its texts and images after them. The @page size equals the report's and has
// no margin, so that each box prints on its own sheet.
QByteArray Relatorio_Em_Html(const RelatorioBandas& relatorio)
{
    const QSizeF tamanho = tamanhoPagina(relatorio);
    QString s = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>%1</title><style>\n"
        "body{background:#808080;margin:0;padding:8mm 0}\n"
        ".pagina{position:relative;background:#fff;margin:0 auto 8mm;overflow:hidden;"
        "page-break-after:always;break-after:page}\n"
        ".pagina>div{position:absolute;display:flex;white-space:pre;color:#000;line-height:1.15}\n"
        ".pagina>img{position:absolute;object-fit:contain;object-position:left top}\n"
        ".g{position:absolute;left:0;top:0}\n"
        "@media print{body{background:none;padding:0}.pagina{margin:0}}\n"
        "@page{size:%2 %3;margin:0}\n"
        "</style></head><body>\n")
                    .arg(html(relatorio.titulo), mm(tamanho.width()), mm(tamanho.height()));
    for (const PaginaRelatorio& pagina : Paginas_Relatorio(relatorio)) {
        s += QStringLiteral("<div class=\"pagina\" style=\"width:%1;height:%2\">\n")
                 .arg(mm(tamanho.width()), mm(tamanho.height()));
        // Placed before the texts so that they are painted over the filled areas, not under them.
        s += svgDaPagina(pagina, tamanho);
        for (const ElementoBanda& e : pagina.elementos) {
            if (e.tipo == ElementoBanda::Tipo::Texto && !e.texto.isEmpty()) {
                // Style and text go in together: in two chained calls, a "%1" in the style or the
                // text could be replaced.
                s += QStringLiteral("<div style=\"%1\">%2</div>\n").arg(estiloTexto(e), html(e.texto));
            } else if (e.tipo == ElementoBanda::Tipo::Imagem && !e.imagem.isNull()) {
                const QRectF a = areaImagem(e);
                // The picture is embedded as base64, so the file needs no image files beside it.
                s += QStringLiteral("<img alt=\"\" style=\"left:%1;top:%2;width:%3;height:%4\" "
                                    "src=\"data:image/png;base64,%5\">\n")
                         .arg(mm(a.x()), mm(a.y()), mm(a.width()), mm(a.height()),
                             QString::fromLatin1(png(e.imagem).toBase64()));
            }
        }
        s += QStringLiteral("</div>\n");
    }
    s += QStringLiteral("</body></html>\n");
    return s.toUtf8();
}

// Builds the header with its font table, then for each page an anchor paragraph with the rules and
// one frame per text or image.
QByteArray Relatorio_Em_Rtf(const RelatorioBandas& relatorio)
{
    const QList<PaginaRelatorio> paginas = Paginas_Relatorio(relatorio);
    // The families are collected before anything is written because the font table stands ahead of
    // the text that uses it. Each family is listed once, and its position is the number used by
    // \f.
    QStringList fontes;
    for (const PaginaRelatorio& pagina : paginas)
        for (const ElementoBanda& e : pagina.elementos)
            if (e.tipo == ElementoBanda::Tipo::Texto && !fontes.contains(e.fonte.family()))
                fontes.append(e.fonte.family());
    // A report without texts still needs font 0, which \deff0 names.
    if (fontes.isEmpty())
        fontes.append(QStringLiteral("Arial"));

    const QSizeF tamanho = tamanhoPagina(relatorio);
    QByteArray s = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (int i = 0; i < fontes.size(); ++i)
        s += "{\\f" + QByteArray::number(i) + "\\fnil " + rtf(fontes[i]) + ";}";
    s += "}\n{\\info{\\title " + rtf(relatorio.titulo) + "}}\n";
    // The page size is given for the document and again for its section. With zero margins the
    // whole sheet is available to the frames.
    s += "\\paperw" + twips(tamanho.width()) + "\\paperh" + twips(tamanho.height())
        + "\\margl0\\margr0\\margt0\\margb0\\sectd\\pgwsxn" + twips(tamanho.width()) + "\\pghsxn"
        + twips(tamanho.height()) + "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\n";
    for (int i = 0; i < paginas.size(); ++i) {
        // The page's anchor paragraph holds its rules; its frames follow it.
        s += "\\pard\\plain\\fs2 ";
        // The break comes before the page's rules, so they are anchored to the new page; the first
        // page has none, which would leave a blank sheet.
        if (i > 0)
            s += "\\page ";
        for (const ElementoBanda& e : paginas[i].elementos)
            if (e.tipo == ElementoBanda::Tipo::Linha || e.tipo == ElementoBanda::Tipo::Retangulo
                || e.tipo == ElementoBanda::Tipo::Preenchido)
                s += desenho(e);
        s += "\\par\n";
        for (const ElementoBanda& e : paginas[i].elementos) {
            if (e.tipo == ElementoBanda::Tipo::Texto && !e.texto.isEmpty()) {
                // A frame has no vertical alignment: a one-line text moves down inside its area instead.
                const qreal altura = pontos(e.fonte) * kMmPorPonto * 1.2;
                // A 10 pt line counts as 10 x 0.3528 x 1.2 = 4.23 mm. In a 10 mm area, centred
                // text moves down 2.88 mm and bottom-aligned text 5.77 mm; text taller than its
                // area does not move up.
                qreal desce = 0;
                if (!e.quebraLinhas && (e.alinhamento & Qt::AlignVCenter))
                    desce = std::max<qreal>(0, (e.area.height() - altura) / 2);
                else if (!e.quebraLinhas && (e.alinhamento & Qt::AlignBottom))
                    desce = std::max<qreal>(0, e.area.height() - altura);
                const QRectF linha = e.quebraLinhas ? e.area : areaDeUmaLinha(e, tamanho.width());
                // The height shrinks by what the top moves down, so the bottom edge stays in
                // place.
                const QRectF area(linha.x(), linha.y() + desce, linha.width(), linha.height() - desce);
                QByteArray alinhamento = "\\ql";
                if (e.alinhamento & Qt::AlignHCenter)
                    alinhamento = "\\qc";
                else if (e.alinhamento & Qt::AlignRight)
                    alinhamento = "\\qr";
                // \fs counts half points: 10.5 pt is written as 21.
                s += quadro(area) + alinhamento + "\\sl0\\f" + QByteArray::number(fontes.indexOf(e.fonte.family()))
                    + "\\fs" + QByteArray::number(qRound(pontos(e.fonte) * 2));
                if (e.fonte.bold())
                    s += "\\b";
                if (e.fonte.italic())
                    s += "\\i";
                if (e.fonte.underline())
                    s += "\\ul";
                // The space ends the last control word; without it a text beginning with digits
                // would be read as part of the \fs number.
                s += " " + rtf(e.texto) + "\\par\n";
            } else if (e.tipo == ElementoBanda::Tipo::Imagem && !e.imagem.isNull()) {
                const QRectF a = areaImagem(e);
                // \picw and \pich are the pixels of the image, \picwgoal and \pichgoal the size to
                // show it at, in twips; the PNG bytes follow as hexadecimal.
                s += quadro(a) + "{\\pict\\pngblip\\picw" + QByteArray::number(e.imagem.width()) + "\\pich"
                    + QByteArray::number(e.imagem.height()) + "\\picwgoal" + twips(a.width()) + "\\pichgoal"
                    + twips(a.height()) + "\n" + png(e.imagem).toHex() + "}\\par\n";
            }
        }
    }
    s += "}\n";
    return s;
}

// Places each text in a cell by the top-left corner of its area. Columns are grouped over all
// pages, so they line up through the sheet, while rows are grouped page by page.
QByteArray Relatorio_Em_Xls(const RelatorioBandas& relatorio)
{
    constexpr qreal kMesmaLinha = 2.0; // mm: texts whose tops are this close share a row
    constexpr qreal kMesmaColuna = 1.0;
    const QList<PaginaRelatorio> paginas = Paginas_Relatorio(relatorio);
    QList<qreal> esquerdas;
    for (const PaginaRelatorio& pagina : paginas)
        for (const ElementoBanda& e : pagina.elementos)
            if (e.tipo == ElementoBanda::Tipo::Texto && !e.texto.trimmed().isEmpty())
                esquerdas.append(e.area.x());
    const QList<qreal> colunas = agrupa(esquerdas, kMesmaColuna);

    Planilha planilha;
    planilha.nome = relatorio.titulo.isEmpty() ? QStringLiteral("Relatorio") : relatorio.titulo;
    // Excel refuses these characters in a sheet name.
    planilha.nome.replace(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")), QStringLiteral(" "));
    // A column is as wide as the distance in mm to the next one; the last has no next and gets 30.
    // Columns at 10, 45 and 120 give 35, 75 and 30.
    for (int c = 0; c < colunas.size(); ++c)
        planilha.largurasColunas.append(c + 1 < colunas.size() ? colunas[c + 1] - colunas[c] : 30.0);
    int linhaBase = 0;
    for (const PaginaRelatorio& pagina : paginas) {
        QList<qreal> topos;
        for (const ElementoBanda& e : pagina.elementos)
            if (e.tipo == ElementoBanda::Tipo::Texto && !e.texto.trimmed().isEmpty())
                topos.append(e.area.y());
        const QList<qreal> linhas = agrupa(topos, kMesmaLinha);
        for (const ElementoBanda& e : pagina.elementos) {
            // The same test chose the positions that were grouped, so each text that gets here has
            // its row and column.
            if (e.tipo != ElementoBanda::Tipo::Texto || e.texto.trimmed().isEmpty())
                continue;
            planilha.celulas.append(
                { linhaBase + indice(linhas, e.area.y()), indice(colunas, e.area.x()), e.texto.trimmed() });
        }
        // If the first page fills rows 0 to 11, the second starts at row 13 and row 12 stays
        // blank.
        linhaBase += static_cast<int>(linhas.size()) + 1; // a blank row between pages
    }
    return Gera_Planilha_Xls(planilha);
}

bool Exporta_Relatorio(const RelatorioBandas& relatorio, FormatoExportacao formato, const QString& arquivo)
{
    // PDF is the one format whose function writes the file itself; the others return bytes for
    // gravaArquivo.
    switch (formato) {
    case FormatoExportacao::PDF:
        return Gera_PDF_Relatorio(relatorio, arquivo);
    case FormatoExportacao::HTML:
        return gravaArquivo(Relatorio_Em_Html(relatorio), arquivo);
    case FormatoExportacao::RTF:
        return gravaArquivo(Relatorio_Em_Rtf(relatorio), arquivo);
    case FormatoExportacao::XLS:
        return gravaArquivo(Relatorio_Em_Xls(relatorio), arquivo);
    case FormatoExportacao::JPG:
        return gravaArquivo(jpeg(relatorio), arquivo);
    }
    return false;
}

} // namespace pellurix
