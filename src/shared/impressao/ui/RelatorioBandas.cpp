/*
 * Lays out band reports in millimetres and paints them on a paged device or into a PDF. The Banda
 * methods collect drawing elements; Percorre_Paginas_Relatorio writes the body bands to a
 * FilaBandas, paginates from their sizes alone, then builds one page at a time, reading the bands
 * back and adding the page header and footer. PintorPaginas takes those pages and draws them
 * through Pinta_Elementos, where millimetres become pixels. PDF_Relatorios adds the document
 * information after painting, as an update appended to the finished PDF.
 */
#include "shared/impressao/ui/RelatorioBandas.h"

#include "shared/impressao/CodigoBarras.h"
#include "shared/impressao/ui/FilaBandas.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

namespace pellurix {

Banda& Banda::texto(
    const QRectF& area, const QString& texto, const QFont& fonte, Qt::Alignment alinhamento, bool quebraLinhas)
{
    ElementoBanda e;
    e.tipo = ElementoBanda::Tipo::Texto;
    e.area = area;
    e.texto = texto;
    e.fonte = fonte;
    e.alinhamento = alinhamento;
    e.quebraLinhas = quebraLinhas;
    elementos.append(e);
    return *this;
}

Banda& Banda::imagem(const QRectF& area, const QImage& imagem)
{
    ElementoBanda e;
    e.tipo = ElementoBanda::Tipo::Imagem;
    e.area = area;
    e.imagem = imagem;
    elementos.append(e);
    return *this;
}

Banda& Banda::linha(qreal x1, qreal y1, qreal x2, qreal y2, qreal espessura)
{
    ElementoBanda e;
    e.tipo = ElementoBanda::Tipo::Linha;
    // Built from two points, the rectangle is not normalised: a line that climbs has a negative
    // height, and topLeft() and bottomRight() still give its two ends.
    e.area = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    e.espessura = espessura;
    elementos.append(e);
    return *this;
}

Banda& Banda::retangulo(const QRectF& area, qreal espessura)
{
    ElementoBanda e;
    e.tipo = ElementoBanda::Tipo::Retangulo;
    e.area = area;
    e.espessura = espessura;
    elementos.append(e);
    return *this;
}

Banda& Banda::preenchido(const QRectF& area, const QColor& cor)
{
    ElementoBanda e;
    e.tipo = ElementoBanda::Tipo::Preenchido;
    e.area = area;
    e.cor = cor;
    elementos.append(e);
    return *this;
}

namespace {

// Text is measured at a fixed resolution, independent of the screen: the layout is the same on every
// machine and on every device it is painted on.
constexpr qreal kPontosPorMmMedida = 1200 / 25.4;

// A one-pixel image used as the device, so QFontMetricsF scales point sizes by its 1200 dots per
// inch (47244 per metre) instead of the screen's.
const QImage& dispositivoDeMedida()
{
    static const QImage imagem = [] {
        QImage i(1, 1, QImage::Format_Mono);
        i.setDotsPerMeterX(qRound(kPontosPorMmMedida * 1000));
        i.setDotsPerMeterY(qRound(kPontosPorMmMedida * 1000));
        return i;
    }();
    return imagem;
}

} // namespace

qreal Altura_Texto(const QString& texto, const QFont& fonte, qreal largura)
{
    const QFontMetricsF m(fonte, &dispositivoDeMedida());
    // The height of 1e7 leaves the wrapping bounded by the width alone. An empty text is measured
    // as a space so that it still takes a line, and the font's height is the least answered.
    const QRectF caixa = m.boundingRect(QRectF(0, 0, largura * kPontosPorMmMedida, 1e7),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texto.isEmpty() ? QStringLiteral(" ") : texto);
    return std::max(caixa.height(), m.height()) / kPontosPorMmMedida;
}

qreal Largura_Texto(const QString& texto, const QFont& fonte)
{
    return QFontMetricsF(fonte, &dispositivoDeMedida()).horizontalAdvance(texto) / kPontosPorMmMedida;
}

Banda& Banda::memo(const QRectF& area, const QString& texto, const QFont& fonte, Qt::Alignment alinhamento)
{
    QRectF a = area;
    // The text is measured at the width it is later wrapped in. The band only grows: an area at 4
    // mm that needs 12 ends at 16, and a band already 20 high stays 20.
    a.setHeight(std::max(area.height(), Altura_Texto(texto, fonte, area.width())));
    this->texto(a, texto, fonte, alinhamento, true);
    altura = std::max(altura, a.bottom());
    return *this;
}

Banda& Banda::textoGirado(const QRectF& area, const QString& texto, const QFont& fonte, qreal graus)
{
    this->texto(area, texto, fonte, Qt::AlignCenter);
    elementos.last().rotacao = graus;
    return *this;
}

Banda& Banda::codigoBarras(const QRectF& area, const BarrasCodigo& barras)
{
    ElementoBanda e;
    e.tipo = ElementoBanda::Tipo::Modulos;
    e.area = area;
    if (barras.modulos > 0) {
        // Start and width are counted in modules: 95 modules over 38 mm make 0.4 mm each, so a bar
        // at 2 that is 3 wide lies at 0.8 mm and is 1.2 mm wide. With no modules the element is
        // added empty, without dividing by zero.
        const qreal modulo = area.width() / barras.modulos;
        for (const auto& [inicio, largura] : barras.barras)
            e.modulos.append(QRectF(inicio * modulo, 0, largura * modulo, area.height()));
    }
    elementos.append(e);
    return *this;
}

Banda& Banda::qrCode(const QRectF& area, const MatrizQRCode& matriz)
{
    if (matriz.lado <= 0)
        return *this;
    const qreal lado = std::min(area.width(), area.height());
    ElementoBanda e;
    e.tipo = ElementoBanda::Tipo::Modulos;
    e.area = QRectF(area.x() + (area.width() - lado) / 2, area.y() + (area.height() - lado) / 2, lado, lado);
    const qreal modulo = lado / matriz.lado;
    for (int linha = 0; linha < matriz.lado; ++linha)
        for (int coluna = 0; coluna < matriz.lado; ++coluna)
            if (matriz.escuro(linha, coluna))
                e.modulos.append(QRectF(coluna * modulo, linha * modulo, modulo, modulo));
    elementos.append(e);
    return *this;
}

qreal RelatorioBandas::larguraUtil() const
{
    // `margens` holds four margins, not a box: its width() is the right margin. A4 with 10 mm on
    // each side leaves 210 - 10 - 10 = 190.
    return tamanhoPagina.size(QPageSize::Millimeter).width() - margens.x() - margens.width();
}

namespace {

// A band placed on a page: a body band by its number on the spool, or the column header of a section, and
// where it goes (mm from the page's top-left corner).
struct BandaPosta {
    qsizetype numero = -1;
    int colunasDaSecao = -1;
    qreal y = 0;
};

// A body band as the pagination sees it: its number on the spool, its height, the section it belongs to;
// `bloco`: the height from it to the end of a group kept together that it opens (0 otherwise).
struct BandaCorpo {
    qsizetype numero = -1;
    qreal altura = 0;
    int paginaMinima = 0;
    int secao = 0;
    bool titulo = false;
    qreal bloco = 0;
};

// The sections in print order: the report's own, then the further ones.
QList<const SecaoBandas*> secoesDe(const RelatorioBandas& r)
{
    QList<const SecaoBandas*> secoes { &r };
    for (const SecaoBandas& s : r.secoes)
        secoes.append(&s);
    return secoes;
}

// The body bands of a section in print order: the title; for each row, the headers of the groups that start on
// it, the detail, then the footers of the groups that end on it (innermost first); the summary last. The bands
// go to the spool as they are made; only their sizes stay.
void bandasDaSecao(const SecaoBandas& r, int secao, FilaBandas& fila, QList<BandaCorpo>& bandas)
{
    const auto guarda = [&](const Banda& banda, bool titulo = false) {
        bandas.append({ fila.guardar(banda), banda.altura, banda.paginaMinima, secao, titulo });
    };
    if (r.bandaTitulo)
        guarda(r.bandaTitulo(), true);
    // A group without a key function answers the same empty key for every row, so after the first
    // row it restarts only with a group outside it.
    const auto chave = [&](const GrupoBandas& g, int linha) { return g.chave ? g.chave(linha) : QString(); };
    QList<qsizetype> inicioDoGrupo(r.grupos.size(), 0);
    for (int linha = 0; linha < r.linhas; ++linha) {
        int muda = static_cast<int>(r.grupos.size());
        for (int g = 0; g < r.grupos.size(); ++g) {
            // The outermost group whose key changed restarts itself and the ones inside it, even
            // where an inner key stayed the same: with city and customer, a new city opens both.
            // The test for row 0 comes first, so the key is not asked for row -1.
            if (linha == 0 || chave(r.grupos[g], linha) != chave(r.grupos[g], linha - 1)) {
                muda = g;
                break;
            }
        }
        for (int g = muda; g < r.grupos.size(); ++g) {
            inicioDoGrupo[g] = bandas.size();
            if (r.grupos[g].cabecalho)
                guarda(r.grupos[g].cabecalho(linha));
        }
        if (r.detalhe)
            guarda(r.detalhe(linha));
        int termina = static_cast<int>(r.grupos.size());
        for (int g = 0; g < r.grupos.size(); ++g) {
            if (linha == r.linhas - 1 || chave(r.grupos[g], linha) != chave(r.grupos[g], linha + 1)) {
                termina = g;
                break;
            }
        }
        for (int g = static_cast<int>(r.grupos.size()) - 1; g >= termina; --g) {
            if (r.grupos[g].rodape)
                guarda(r.grupos[g].rodape(linha));
            // The block is summed once the footer is in: a header of 8 mm, three details of 5 and
            // a footer of 6 give 29, kept on the group's first band. Groups that open on the same
            // band keep the larger height. A group that made no bands has nothing to mark.
            if (r.grupos[g].manterJunto && inicioDoGrupo[g] < bandas.size()) {
                qreal altura = 0;
                for (qsizetype i = inicioDoGrupo[g]; i < bandas.size(); ++i)
                    altura += bandas[i].altura;
                bandas[inicioDoGrupo[g]].bloco = std::max(bandas[inicioDoGrupo[g]].bloco, altura);
            }
        }
    }
    if (r.sumario)
        guarda(r.sumario());
}

QList<BandaCorpo> bandasDoCorpo(const RelatorioBandas& r, FilaBandas& fila)
{
    QList<BandaCorpo> bandas;
    const QList<const SecaoBandas*> secoes = secoesDe(r);
    for (int i = 0; i < secoes.size(); ++i)
        bandasDaSecao(*secoes[i], i, fila, bandas);
    return bandas;
}

// The page count is not known during layout and is given as 0, so the height a page header or
// footer answers must not depend on it; both functions run again with the real count when the
// pages are built.
qreal alturaCabecalho(const RelatorioBandas& r, int pagina)
{
    return r.cabecalhoPagina ? r.cabecalhoPagina(ContextoPagina { pagina, 0 }).altura : 0;
}

qreal alturaRodape(const RelatorioBandas& r, int pagina)
{
    return r.rodapePagina ? r.rodapePagina(ContextoPagina { pagina, 0 }).altura : 0;
}

// Body bands per page. A band taller than a whole page still gets a page of its own. A section's column header
// follows its title and opens every later page of the section; a group kept together that would not fit in
// what is left of a page, but fits on a page, starts the next one.
QList<QList<BandaPosta>> paginar(
    const RelatorioBandas& r, const QList<BandaCorpo>& corpo, const QList<Banda>& colunas, qreal alturaPagina)
{
    // The lowest y the body may reach, and below it the y where it starts: on 297 mm with margins
    // of 10, a header of 15 and a footer of 12, the body runs from 25 to 275.
    const auto limite = [&](int pagina) { return alturaPagina - r.margens.height() - alturaRodape(r, pagina); };
    const auto topo = [&](int pagina) { return r.margens.y() + alturaCabecalho(r, pagina); };
    QList<bool> comColunas;
    for (const SecaoBandas* s : secoesDe(r))
        comColunas.append(bool(s->cabecalhoColunas));
    const auto temColunas = [&](int secao) { return comColunas[secao]; };

    // Starting with one page means a report without bands still gives a page, with its header and
    // footer.
    QList<QList<BandaPosta>> paginas(1);
    qreal y = topo(1);
    const auto poeColunasDa = [&](int secao) {
        paginas.last().append({ -1, secao, y });
        y += colunas[secao].altura;
    };
    int secaoComColunas = -1; // the section whose column header stands over the rows being placed
    for (const BandaCorpo& c : corpo) {
        // A title goes above its column header, so it never brings one; the first other band of
        // the section does.
        const bool poeColunas = !c.titulo && temColunas(c.secao) && secaoComColunas != c.secao;
        const qreal alturaColunas = temColunas(c.secao) && !c.titulo ? colunas[c.secao].altura : 0;
        const int pagina = int(paginas.size());
        qreal precisa = c.altura;
        // A group counts as a whole only if it fits on the next page. With the body from 25 to 275
        // and columns of 8, a block of 60 does (93), so at y 230 it moves on; a block of 260 would
        // reach 293, so only this band's own height counts and the group may be split.
        if (c.bloco > 0 && topo(pagina + 1) + alturaColunas + c.bloco <= limite(pagina + 1))
            precisa = c.bloco + (poeColunas ? alturaColunas : 0);
        const bool cedo = c.paginaMinima > pagina;
        bool colunasPostas = false;
        // A page with nothing on it takes the band whatever its height; without that test a band
        // taller than a page would leave a blank page before it.
        if ((cedo || y + precisa > limite(pagina)) && !paginas.last().isEmpty()) {
            paginas.append(QList<BandaPosta>());
            y = topo(int(paginas.size()));
            if (!c.titulo && temColunas(c.secao)) {
                poeColunasDa(c.secao);
                colunasPostas = true;
            }
        }
        if (poeColunas && !colunasPostas)
            poeColunasDa(c.secao);
        // A title leaves the previous section's number here, which makes the next band of the new
        // section place its columns.
        if (!c.titulo)
            secaoComColunas = c.secao;
        paginas.last().append({ c.numero, -1, y });
        y += c.altura;
    }
    // A report of its title alone still shows its column header.
    if (r.cabecalhoColunas && secaoComColunas < 0 && r.secoes.isEmpty())
        paginas.last().append({ -1, 0, y });
    return paginas;
}

qreal alturaDoConteudo(const RelatorioBandas& r, const QList<BandaCorpo>& corpo)
{
    qreal altura = r.margens.y() + alturaCabecalho(r, 1) + alturaRodape(r, 1) + r.margens.height();
    for (const BandaCorpo& b : corpo)
        altura += b.altura;
    for (const SecaoBandas* s : secoesDe(r))
        if (s->cabecalhoColunas)
            altura += s->cabecalhoColunas().altura;
    return altura;
}

} // namespace

int Percorre_Paginas_Relatorio(
    const RelatorioBandas& relatorio, const std::function<bool(const PaginaRelatorio&)>& recebePagina)
{
    FilaBandas fila;
    const QList<BandaCorpo> bandas = bandasDoCorpo(relatorio, fila);
    QList<Banda> colunas;
    // One entry for each section, an empty band where it has no column header, so the section
    // number works as the index.
    for (const SecaoBandas* s : secoesDe(relatorio))
        colunas.append(s->cabecalhoColunas ? s->cabecalhoColunas() : Banda());
    QPageSize tamanho = relatorio.tamanhoPagina;
    if (relatorio.alturaPeloConteudo)
        tamanho = QPageSize(QSizeF(relatorio.tamanhoPagina.size(QPageSize::Millimeter).width(),
                                std::ceil(alturaDoConteudo(relatorio, bandas))),
            QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    // The roll is paginated against a limit far beyond real content, so height does not break it;
    // its printed length is in `tamanho`, rounded up to a whole millimetre (187.3 gives 188).
    const qreal alturaPagina = relatorio.alturaPeloConteudo ? 1e9 : tamanho.size(QPageSize::Millimeter).height();
    const QList<QList<BandaPosta>> corpo = paginar(relatorio, bandas, colunas, alturaPagina);
    const int total = static_cast<int>(corpo.size());
    const qreal x0 = relatorio.margens.x();
    const auto poe = [x0](PaginaRelatorio& pagina, const Banda& banda, qreal y) {
        // Each element is copied before it is moved: the column header bands are used again on
        // later pages and must keep their own coordinates.
        for (ElementoBanda e : banda.elementos) {
            e.area.translate(x0, y);
            pagina.elementos.append(std::move(e));
        }
    };
    // The footer hangs from the bottom margin, so its top is this line minus its height: 297 - 10
    // - 12 = 275, where paginar() ended the body.
    const qreal baseRodape = tamanho.size(QPageSize::Millimeter).height() - relatorio.margens.height();
    // Further copies reuse the pagination and read the same bands again from the spool; zero or
    // fewer copies still give one.
    for (int copia = 0; copia < std::max(1, relatorio.copias); ++copia) {
        for (int i = 0; i < total; ++i) {
            PaginaRelatorio pagina;
            pagina.tamanho = tamanho;
            const ContextoPagina contexto { i + 1, total };
            if (relatorio.cabecalhoPagina)
                poe(pagina, relatorio.cabecalhoPagina(contexto), relatorio.margens.y());
            for (const BandaPosta& b : corpo[i])
                poe(pagina, b.colunasDaSecao >= 0 ? colunas[b.colunasDaSecao] : fila.ler(b.numero), b.y);
            if (relatorio.rodapePagina) {
                const Banda rodape = relatorio.rodapePagina(contexto);
                poe(pagina, rodape, baseRodape - rodape.altura);
            }
            // The refused page is not counted: with 4 pages a copy, stopping at the third page of
            // the second copy answers 1 * 4 + 2 = 6.
            if (!recebePagina(pagina))
                return copia * total + i;
        }
    }
    return std::max(1, relatorio.copias) * total;
}

QList<PaginaRelatorio> Paginas_Relatorio(const RelatorioBandas& relatorio)
{
    QList<PaginaRelatorio> paginas;
    Percorre_Paginas_Relatorio(relatorio, [&paginas](const PaginaRelatorio& pagina) {
        paginas.append(pagina);
        return true;
    });
    return paginas;
}

QList<PaginaRelatorio> Paginas_Relatorios(const QList<RelatorioBandas>& relatorios)
{
    QList<PaginaRelatorio> paginas;
    for (const RelatorioBandas& r : relatorios)
        paginas += Paginas_Relatorio(r);
    return paginas;
}

void Pinta_Elementos(QPainter& p, const QList<ElementoBanda>& elementos, qreal pxPorMm)
{
    const auto px = [pxPorMm](const QRectF& mm) {
        return QRectF(mm.x() * pxPorMm, mm.y() * pxPorMm, mm.width() * pxPorMm, mm.height() * pxPorMm);
    };
    for (const ElementoBanda& e : elementos) {
        switch (e.tipo) {
        case ElementoBanda::Tipo::Texto: {
            p.setFont(e.fonte);
            p.setPen(e.cor);
            const int flags = static_cast<int>(e.alinhamento) | (e.quebraLinhas ? Qt::TextWordWrap : 0);
            if (e.rotacao == 0) {
                p.drawText(px(e.area), flags, e.texto);
                break;
            }
            const QRectF r = px(e.area);
            p.save();
            // The origin moves to the area's centre, so the text turns about it; QPainter turns
            // clockwise, hence the minus sign.
            p.translate(r.center());
            p.rotate(-e.rotacao);
            // After a quarter turn the text runs along the area's other side: in a box 10 wide and
            // 60 high it gets 60 by 10 to be laid out in. Half turns keep the size.
            const QSizeF girado = (qRound(e.rotacao) % 180 == 0) ? r.size() : r.size().transposed();
            p.drawText(QRectF(QPointF(-girado.width() / 2, -girado.height() / 2), girado), flags, e.texto);
            p.restore();
            break;
        }
        case ElementoBanda::Tipo::Imagem:
            if (!e.imagem.isNull()) {
                const QRectF alvo = px(e.area);
                const QSizeF ajustado = QSizeF(e.imagem.size()).scaled(alvo.size(), Qt::KeepAspectRatio);
                p.drawImage(QRectF(alvo.topLeft(), ajustado), e.imagem);
            }
            break;
        case ElementoBanda::Tipo::Preenchido:
            p.fillRect(px(e.area), e.cor);
            break;
        case ElementoBanda::Tipo::Modulos: {
            // One path without antialiasing: neighbouring modules meet without hairline gaps.
            QPainterPath caminho;
            caminho.setFillRule(Qt::WindingFill);
            for (const QRectF& m : e.modulos)
                caminho.addRect(px(m.translated(e.area.topLeft())));
            p.save();
            p.setRenderHint(QPainter::Antialiasing, false);
            p.fillPath(caminho, e.cor);
            p.restore();
            break;
        }
        case ElementoBanda::Tipo::Linha:
        case ElementoBanda::Tipo::Retangulo: {
            QPen caneta(e.cor);
            caneta.setWidthF(e.espessura * pxPorMm);
            p.setPen(caneta);
            p.setBrush(Qt::NoBrush);
            const QRectF r = px(e.area);
            if (e.tipo == ElementoBanda::Tipo::Linha)
                p.drawLine(r.topLeft(), r.bottomRight());
            else
                p.drawRect(r);
            break;
        }
        }
    }
}

namespace {

// Pages painted one after the other on a device, each on a device page of its own size. The painter starts
// with the first page, whose size the device must have before it begins.
class PintorPaginas {
public:
    explicit PintorPaginas(QPagedPaintDevice& dispositivo)
        : m_dispositivo(dispositivo)
    {
    }

    // False when the device cannot be painted on (a file that cannot be written).
    bool pintar(const PaginaRelatorio& pagina)
    {
        // Size and margins are set before begin(). The margins are zero because the areas already
        // include the report's. If begin() fails the count stays 0, and another call would try
        // again.
        if (m_pintadas == 0) {
            m_dispositivo.setPageSize(pagina.tamanho);
            m_dispositivo.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
            m_pxPorMm = m_dispositivo.logicalDpiX() / 25.4;
            if (!m_pintor.begin(&m_dispositivo))
                return false;
            m_pintor.setRenderHint(QPainter::Antialiasing);
        } else {
            // The size is set before newPage() because it applies to the page that call opens.
            m_dispositivo.setPageSize(pagina.tamanho);
            m_dispositivo.newPage();
        }
        Pinta_Elementos(m_pintor, pagina.elementos, m_pxPorMm);
        ++m_pintadas;
        return true;
    }

    int pintadas() const { return m_pintadas; }

private:
    QPagedPaintDevice& m_dispositivo;
    QPainter m_pintor;
    qreal m_pxPorMm = 0;
    int m_pintadas = 0;
};

// Each report laid out and painted a page at a time; answers the pages painted (0 when none could be).
int pintaRelatorios(const QList<RelatorioBandas>& relatorios, QPagedPaintDevice& dispositivo)
{
    PintorPaginas pintor(dispositivo);
    for (const RelatorioBandas& r : relatorios) {
        bool pintou = true;
        // The assignment is also the answer to the walk, so a failed page stops it at once.
        Percorre_Paginas_Relatorio(r, [&](const PaginaRelatorio& pagina) { return pintou = pintor.pintar(pagina); });
        if (!pintou)
            return 0;
    }
    return pintor.pintadas();
}

} // namespace

int Desenha_Paginas(const QList<PaginaRelatorio>& paginas, QPagedPaintDevice& dispositivo)
{
    PintorPaginas pintor(dispositivo);
    for (const PaginaRelatorio& pagina : paginas)
        if (!pintor.pintar(pagina))
            return 0;
    return pintor.pintadas();
}

int Desenha_Relatorio(const RelatorioBandas& relatorio, QPagedPaintDevice& dispositivo)
{
    // The count covers all copies: 3 pages in 2 copies give 6, answered as 3.
    return pintaRelatorios({ relatorio }, dispositivo) / std::max(1, relatorio.copias);
}

namespace {

// A PDF text string: UTF-16BE with its byte-order mark, in hexadecimal.
QByteArray textoPdf(const QString& texto)
{
    QByteArray hex = "<FEFF";
    // Adding 0x10000 forces five digits and mid(1) drops the first, which keeps the leading zeros:
    // A is 0x41, then 10041, then 0041. A character outside the basic plane goes through as its
    // two surrogates.
    for (const QChar c : texto)
        hex += QByteArray::number(c.unicode() + 0x10000, 16).mid(1).toUpper();
    return hex + '>';
}

// Qt's writer knows no keywords: the document information is replaced by an incremental update (a new
// information object, its cross-reference section and a trailer pointing back at the first), which every
// reader applies over the original.
QByteArray comInformacao(const QByteArray& pdf, const InfoPDF& info)
{
    // The last trailer is the one in force. A PDF without the expected entries is returned
    // unchanged, without the keywords.
    const qsizetype trailer = pdf.lastIndexOf("trailer");
    const qsizetype inicioXref = pdf.lastIndexOf("startxref");
    if (trailer < 0 || inicioXref < trailer)
        return pdf;
    const QString cauda = QString::fromLatin1(pdf.mid(trailer));
    const auto tamanho = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(cauda);
    const auto raiz = QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")).match(cauda);
    const auto xref = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)")).match(cauda);
    if (!tamanho.hasMatch() || !raiz.hasMatch() || !xref.hasMatch())
        return pdf;
    // /Size is one more than the highest object number, so it names the first free one: with /Size
    // 12 the new object is 12 and the new size 13.
    const int objeto = tamanho.captured(1).toInt();
    // The bytes already there must not move, since the first cross-reference table counts offsets
    // from the start of the file; what is new goes behind them.
    QByteArray saida = pdf;
    if (!saida.endsWith('\n'))
        saida += '\n';
    const qsizetype posObjeto = saida.size();
    saida += QByteArray::number(objeto) + " 0 obj\n<<\n/Title " + textoPdf(info.titulo) + "\n/Keywords "
        + textoPdf(info.palavrasChave) + "\n/Creator " + textoPdf(info.criador) + "\n/Producer "
        + textoPdf(info.criador) + "\n>>\nendobj\n";
    const qsizetype posXref = saida.size();
    // An entry must be exactly 20 bytes: ten digits of offset (5321 becomes 0000005321), five of
    // generation, the letter, and a space and line feed as its end.
    saida += "xref\n" + QByteArray::number(objeto) + " 1\n"
        + QByteArray::number(qlonglong(posObjeto)).rightJustified(10, '0') + " 00000 n \n";
    saida += "trailer\n<< /Size " + QByteArray::number(objeto + 1) + " /Root " + raiz.captured(1).toLatin1() + " /Info "
        + QByteArray::number(objeto) + " 0 R /Prev " + xref.captured(1).toLatin1() + " >>\nstartxref\n"
        + QByteArray::number(qlonglong(posXref)) + "\n%%EOF\n";
    return saida;
}

} // namespace

QByteArray PDF_Relatorios(const QList<RelatorioBandas>& relatorios, const InfoPDF& info)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    int paginas = 0;
    {
        // The block ends the writer before the buffer is read. Title and creator set here remain
        // where comInformacao() returns the PDF unchanged.
        QPdfWriter pdf(&buffer);
        pdf.setResolution(300);
        pdf.setTitle(info.titulo);
        pdf.setCreator(info.criador);
        paginas = pintaRelatorios(relatorios, pdf);
    }
    if (paginas == 0)
        return {};
    return comInformacao(buffer.data(), info);
}

bool Grava_Arquivo_Inteiro(const QString& arquivo, const QByteArray& conteudo)
{
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(conteudo) != conteudo.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool Gera_PDF_Relatorio(const RelatorioBandas& relatorio, const QString& arquivo)
{
    InfoPDF info;
    info.titulo = relatorio.titulo;
    info.palavrasChave = relatorio.palavrasChave;
    // The whole PDF is made in memory first, so when nothing could be painted an existing file is
    // not touched.
    const QByteArray pdf = PDF_Relatorios({ relatorio }, info);
    return !pdf.isEmpty() && Grava_Arquivo_Inteiro(arquivo, pdf);
}

} // namespace pellurix
