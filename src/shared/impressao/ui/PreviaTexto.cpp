/*
 * Turns the pages of a text report into a band report, one row and one page-high band for each
 * text page, so the band code can preview it or write it as PDF. cpi() gives the pitch, which sets
 * the page width, the place of each piece and the stretch of its font.
 */
#include "shared/impressao/ui/PreviaTexto.h"

#include "shared/impressao/ui/RelatorioBandas.h"
#include "shared/impressao/RelatorioTexto.h"

#include <memory>

namespace pellurix {

namespace {

constexpr qreal kMmPorPolegada = 25.4;

// Characters per inch of a pitch (condensed ESC/P is 120/7).
qreal cpi(const FonteTexto& fonte, TamanhoPadrao padrao)
{
    if (fonte.padrao) {
        switch (padrao) {
        case TamanhoPadrao::S05cpp:
            return 5;
        case TamanhoPadrao::S10cpp:
            return 10;
        case TamanhoPadrao::S12cpp:
            return 12;
        case TamanhoPadrao::S17cpp:
            return 120.0 / 7;
        case TamanhoPadrao::S20cpp:
            return 20;
        }
    }
    switch (fonte.tamanho) {
    case TamanhoFonte::Normal:
        return 10;
    case TamanhoFonte::Comp12:
        return 12;
    case TamanhoFonte::Comp17:
        return 120.0 / 7;
    case TamanhoFonte::Comp20:
        return 20;
    case TamanhoFonte::Expandido:
        return 60.0 / 7;
    }
    return 10;
}

} // namespace

RelatorioBandas Relatorio_Texto_Em_Bandas(const RelatorioTexto& relatorio)
{
    const ConfiguracaoTexto& cfg = relatorio.configuracao();
    const qreal coluna = kMmPorPolegada / cpi({}, cfg.fontePadrao);
    const qreal linha = kMmPorPolegada / cfg.linhasPorPolegada;
    // At least 80 columns at 10 per inch, 203.2 mm, plus 5 mm of margin on each side.
    const qreal largura = std::max(cfg.colunas * coluna, 80 * kMmPorPolegada / 10) + 10;
    const qreal altura = cfg.linhasPorPagina * linha + 10;

    RelatorioBandas r;
    r.titulo = relatorio.titulo;
    r.tamanhoPagina = QPageSize(QSizeF(largura, altura), QPageSize::Millimeter, {}, QPageSize::ExactMatch);
    r.margens = QRectF(5, 5, 5, 5);
    // The detail function runs later, when the pages are laid out, so it shares ownership of the
    // pages and copies the configuration instead of pointing into `relatorio`.
    const auto paginas = std::make_shared<const QList<QList<PecaTexto>>>(relatorio.paginas());
    r.linhas = static_cast<int>(paginas->size());
    r.detalhe = [paginas, cfg, coluna, linha](int i) {
        Banda b;
        b.altura = cfg.linhasPorPagina * linha;
        for (const PecaTexto& p : (*paginas)[i]) {
            // Courier is 0.6 em wide: at 10 points 12 characters an inch; the stretch gives the pitch.
            QFont f(QStringLiteral("Courier New"), 9, p.fonte.negrito ? QFont::Bold : QFont::Normal);
            f.setStyleHint(QFont::TypeWriter);
            f.setItalic(p.fonte.italico);
            f.setUnderline(p.fonte.sublinhado);
            const qreal passo = cpi(p.fonte, cfg.fontePadrao);
            // At 10 characters an inch each takes 7.2 points; the font's own advance is 0.6 * 9 =
            // 5.4, so the stretch is 133 percent, cut to a whole number.
            f.setStretch(static_cast<int>(100 * (72.0 / passo) / (0.6 * 9)));
            const qreal largura = p.texto.size() * kMmPorPolegada / passo;
            // Columns and lines count from 1. The place uses the report's column width, the box
            // the piece's own pitch, with 1 mm to spare.
            b.texto(QRectF((p.coluna - 1) * coluna, (p.linha - 1) * linha, largura + 1, linha), p.texto, f,
                Qt::AlignLeft | Qt::AlignVCenter);
        }
        return b;
    };
    return r;
}

} // namespace pellurix
