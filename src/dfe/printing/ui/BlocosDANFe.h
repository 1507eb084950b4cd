#pragma once

#include "shared/impressao/ui/RelatorioBandas.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

namespace pellurix::dfe::nfe {
class TNFe;
}

// Pieces the A4 DANFE layouts share: drawing in design pixels (converted once by the design resolution),
// the fonts the settings choose, the captioned cells of the header blocks, the state of the note (status
// texts, banners, protocol, contingency) and the cut of a text at a word.
namespace pellurix::dfe::printing {

class TDfxNFeDANFeRL;
struct TFonte;

// The height in mm a wrapped text is given: measured a little narrower and taller than it paints, as the
// PDF and printer glyph metrics differ slightly from the measuring device's, and a line that does not fit
// is cut off at the memo's bottom.
qreal AlturaDeMemo(const QString& texto, const QFont& fonte, qreal larguraMm);
// Millimetres per design pixel: NovaEscala pixels per inch when AlterarEscalaPadrao, else 96.
qreal MmPorPx(const TDfxNFeDANFeRL& danfe);

// The family the setting names; Courier New values one point smaller.
QFont FonteDANFe(const TFonte& fonte, qreal pontos, bool negrito = false);

struct FontesDANFe {
    QFont rotulo; // field captions
    QFont valor; // data values
    QFont titulo; // block titles
    QFont razao; // issuer's name
    QFont endereco; // issuer's address
    QFont fixa; // additional data and its continuation
    QFont item; // item rows
    QFont status; // status text of the key box and the homologation notice
    QFont faixa; // cancelled / denied / contingency banners
};
// The landscape layout prints the values one point larger and the address one point smaller.
FontesDANFe Fontes_DANFe(const TDfxNFeDANFeRL& danfe, bool paisagem = false);

// Draws on a band in design pixels from an origin; the band's height follows what is drawn with altura().
class Pincel {
public:
    Pincel(Banda& banda, qreal mmPorPx, qreal x0 = 0, qreal y0 = 0);
    qreal mm(qreal px) const { return px * m_mmPorPx; }
    qreal px(qreal mm) const { return mm / m_mmPorPx; }
    Pincel deslocado(qreal dx, qreal dy) const { return Pincel(*m_banda, m_mmPorPx, m_x0 + dx, m_y0 + dy); }

    void texto(qreal x, qreal y, qreal w, qreal h, const QString& texto, const QFont& fonte,
        Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
    // Wrapped text; answers its height in pixels (never less than h).
    qreal memo(qreal x, qreal y, qreal w, qreal h, const QString& texto, const QFont& fonte,
        Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop);
    // Wrapped text in an area already measured (AlturaDeMemo).
    void quebrado(qreal x, qreal y, qreal w, qreal h, const QString& texto, const QFont& fonte,
        Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop);
    void girado(qreal x, qreal y, qreal w, qreal h, const QString& texto, const QFont& fonte, qreal graus = 90);
    void caixa(qreal x, qreal y, qreal w, qreal h, qreal espessura = 0.2);
    void linha(qreal x1, qreal y1, qreal x2, qreal y2, qreal espessura = 0.2);
    void fundo(qreal x, qreal y, qreal w, qreal h, const QColor& cor);
    void imagem(qreal x, qreal y, qreal w, qreal h, const QImage& imagem);
    // Code 128 (set C for digits) centred in the area, with its quiet zones.
    void barras(qreal x, qreal y, qreal w, qreal h, const QString& digitos);
    // The band at least this tall (pixels from the pincel's origin).
    void altura(qreal h);

    // A captioned cell: a box, the caption one pixel under its top, the value ending on its bottom.
    void celula(qreal x, qreal y, qreal w, qreal h, const QString& rotulo, const QString& valor,
        const FontesDANFe& fontes, Qt::Alignment alinhamento = Qt::AlignLeft);

private:
    QRectF area(qreal x, qreal y, qreal w, qreal h) const;
    Banda* m_banda;
    qreal m_mmPorPx;
    qreal m_x0, m_y0;
};

// What the key box, the protocol row and the banners show for the note.
struct SituacaoDANFe {
    QString textoStatus; // in the key box; empty: none
    bool mostraProtocolo = true;
    QString descricaoProtocolo = QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO");
    QString valorProtocolo;
    QString faixa; // grey banner above the items on every page; empty: none
    QStringList linhasContingencia; // contingency banner on every page; empty: none
    QString chaveContingencia; // the 36 digits for emission types 2 and 5
    bool portal = false; // the "consulta de autenticidade" lines
    bool homologacao = false;
};
SituacaoDANFe Situacao_DANFe(const TDfxNFeDANFeRL& danfe, const nfe::TNFe& nfe);

// The longest start of the text, cut at a blank or line break, whose wrapped height fits; the rest (after
// the cut) in resto. The whole text when it fits.
QString CortarNaPalavra(const QString& texto, const QFont& fonte, qreal larguraMm, qreal alturaMm, QString& resto);

// Address lines of the DANFE: street, ", " number unless "0", then the complement with its separator.
QString EnderecoRua(const QString& xLgr, const QString& nro, const QString& xCpl, const QString& separadorCpl);

// Tp. emission code of the standard (1 normal, 2 FS-IA, 4 EPEC, 5 FS-DA ...).
int CodigoEmissao(const nfe::TNFe& nfe);

} // namespace pellurix::dfe::printing
