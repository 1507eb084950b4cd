#include "shared/impressao/ui/RelatorioBandas.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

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

qreal RelatorioBandas::larguraUtil() const
{
    return tamanhoPagina.size(QPageSize::Millimeter).width() - margens.x() - margens.width();
}

namespace {

// A band placed on a page: what to paint and where (mm from the page's top-left corner).
struct BandaPosta {
    Banda banda;
    qreal y = 0;
};

// The body bands in print order: for each row, the headers of the groups that start on it, the detail,
// then the footers of the groups that end on it (innermost first); the summary last.
QList<Banda> bandasDoCorpo(const RelatorioBandas& r)
{
    QList<Banda> bandas;
    const auto chave = [&](const GrupoBandas& g, int linha) { return g.chave ? g.chave(linha) : QString(); };
    for (int linha = 0; linha < r.linhas; ++linha) {
        int muda = static_cast<int>(r.grupos.size());
        for (int g = 0; g < r.grupos.size(); ++g) {
            if (linha == 0 || chave(r.grupos[g], linha) != chave(r.grupos[g], linha - 1)) {
                muda = g;
                break;
            }
        }
        for (int g = muda; g < r.grupos.size(); ++g)
            if (r.grupos[g].cabecalho)
                bandas.append(r.grupos[g].cabecalho(linha));
        if (r.detalhe)
            bandas.append(r.detalhe(linha));
        int termina = static_cast<int>(r.grupos.size());
        for (int g = 0; g < r.grupos.size(); ++g) {
            if (linha == r.linhas - 1 || chave(r.grupos[g], linha) != chave(r.grupos[g], linha + 1)) {
                termina = g;
                break;
            }
        }
        for (int g = static_cast<int>(r.grupos.size()) - 1; g >= termina; --g)
            if (r.grupos[g].rodape)
                bandas.append(r.grupos[g].rodape(linha));
    }
    if (r.sumario)
        bandas.append(r.sumario());
    return bandas;
}

// Body bands per page. A band taller than a whole page still gets a page of its own.
QList<QList<BandaPosta>> paginar(const RelatorioBandas& r, const QList<Banda>& corpo)
{
    const qreal alturaPagina = r.tamanhoPagina.size(QPageSize::Millimeter).height();
    const ContextoPagina exemplo;
    const qreal alturaCabecalho = r.cabecalhoPagina ? r.cabecalhoPagina(exemplo).altura : 0;
    const qreal alturaRodape = r.rodapePagina ? r.rodapePagina(exemplo).altura : 0;
    const qreal topo = r.margens.y() + alturaCabecalho;
    const qreal limite = alturaPagina - r.margens.height() - alturaRodape;

    QList<QList<BandaPosta>> paginas(1);
    qreal y = topo;
    for (const Banda& banda : corpo) {
        if (y + banda.altura > limite && !paginas.last().isEmpty()) {
            paginas.append(QList<BandaPosta>());
            y = topo;
        }
        paginas.last().append({ banda, y });
        y += banda.altura;
    }
    return paginas;
}

} // namespace

QList<PaginaRelatorio> Paginas_Relatorio(const RelatorioBandas& relatorio)
{
    const QList<QList<BandaPosta>> corpo = paginar(relatorio, bandasDoCorpo(relatorio));
    const int total = static_cast<int>(corpo.size());
    const qreal alturaPagina = relatorio.tamanhoPagina.size(QPageSize::Millimeter).height();
    const qreal x0 = relatorio.margens.x();
    const auto poe = [x0](PaginaRelatorio& pagina, const Banda& banda, qreal y) {
        for (ElementoBanda e : banda.elementos) {
            e.area.translate(x0, y);
            pagina.elementos.append(e);
        }
    };
    QList<PaginaRelatorio> umaCopia;
    for (int i = 0; i < total; ++i) {
        PaginaRelatorio pagina;
        const ContextoPagina contexto { i + 1, total };
        if (relatorio.cabecalhoPagina)
            poe(pagina, relatorio.cabecalhoPagina(contexto), relatorio.margens.y());
        for (const BandaPosta& b : corpo[i])
            poe(pagina, b.banda, b.y);
        if (relatorio.rodapePagina) {
            const Banda rodape = relatorio.rodapePagina(contexto);
            poe(pagina, rodape, alturaPagina - relatorio.margens.height() - rodape.altura);
        }
        umaCopia.append(pagina);
    }
    QList<PaginaRelatorio> paginas;
    for (int copia = 0; copia < std::max(1, relatorio.copias); ++copia)
        paginas += umaCopia;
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
            p.setPen(Qt::black);
            const int flags = static_cast<int>(e.alinhamento) | (e.quebraLinhas ? Qt::TextWordWrap : 0);
            p.drawText(px(e.area), flags, e.texto);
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
        case ElementoBanda::Tipo::Linha:
        case ElementoBanda::Tipo::Retangulo: {
            QPen caneta(Qt::black);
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

int Desenha_Relatorio(const RelatorioBandas& relatorio, QPagedPaintDevice& dispositivo)
{
    dispositivo.setPageSize(relatorio.tamanhoPagina);
    dispositivo.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    const QList<PaginaRelatorio> paginas = Paginas_Relatorio(relatorio);
    const qreal pxPorMm = dispositivo.logicalDpiX() / 25.4;

    QPainter p;
    if (!p.begin(&dispositivo))
        return 0;
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < paginas.size(); ++i) {
        if (i > 0)
            dispositivo.newPage();
        Pinta_Elementos(p, paginas[i].elementos, pxPorMm);
    }
    return static_cast<int>(paginas.size()) / std::max(1, relatorio.copias);
}

bool Gera_PDF_Relatorio(const RelatorioBandas& relatorio, const QString& arquivo)
{
    QPdfWriter pdf(arquivo);
    pdf.setResolution(300);
    pdf.setTitle(relatorio.titulo);
    pdf.setCreator(QStringLiteral("Pellurix"));
    return Desenha_Relatorio(relatorio, pdf) > 0;
}

} // namespace pellurix
