/*
 * Supplies the drawing and text pieces from which A4 DANFE layouts are put together. Layout code
 * works in design pixels; Pincel adds its origin, converts to millimetres and hands the shapes to
 * a Banda, so the scale is applied in one place. Situacao_DANFe turns the protocol status and the
 * emission type into the texts and flags to be shown. Text heights come from AlturaDeMemo both
 * when a memo is drawn and when CortarNaPalavra splits a text, which keeps measuring and cutting
 * in agreement.
 */
#include "dfe/printing/ui/BlocosDANFe.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/modelo/NFe.h"
#include "dfe/printing/FormatacaoDANFE.h"
#include "dfe/printing/ui/DANFeRL.h"
#include "shared/impressao/CodigoBarras.h"

#include <algorithm>

namespace pellurix::dfe::printing {

// For a width of 100 mm the text is wrapped at 97 mm, and a measured height of 4.00 mm is answered
// as 4.20. The short way passes an empty text and relies on Altura_Texto giving the height of one
// line for it.
qreal AlturaDeMemo(const QString& texto, const QFont& fonte, qreal larguraMm)
{
    // One line needs no wrapping measure (most cells of a row).
    if (!texto.contains(u'\n') && Largura_Texto(texto, fonte) <= larguraMm * 0.97)
        return Altura_Texto(QString(), fonte, larguraMm) * 1.05;
    return Altura_Texto(texto, fonte, larguraMm * 0.97) * 1.05;
}

// At 96 per inch a pixel is 25.4 / 96 = 0.2646 mm. A NovaEscala of zero or less also falls back to
// 96, which avoids a division by zero.
qreal MmPorPx(const TDfxNFeDANFeRL& danfe)
{
    const int dpi = danfe.AlterarEscalaPadrao && danfe.NovaEscala > 0 ? danfe.NovaEscala : 96;
    return 25.4 / dpi;
}

QFont FonteDANFe(const TFonte& fonte, qreal pontos, bool negrito)
{
    QString familia = QStringLiteral("Times New Roman");
    if (fonte.Nome == TNomeFonte::nfArial)
        familia = QStringLiteral("Arial");
    else if (fonte.Nome == TNomeFonte::nfCourierNew)
        familia = QStringLiteral("Courier New");
    QFont f(familia);
    // Callers subtract points from configured sizes; the floor of 3 keeps the result positive, as
    // QFont requires.
    f.setPointSizeF(std::max(3.0, pontos));
    f.setBold(negrito);
    return f;
}

FontesDANFe Fontes_DANFe(const TDfxNFeDANFeRL& danfe, bool paisagem)
{
    const TFonte& fonte = danfe.Fonte;
    const bool courier = fonte.Nome == TNomeFonte::nfCourierNew;
    const qreal menos = courier ? 1 : 0;
    FontesDANFe f;
    // 7 * 0.75 = 5.25 points, the size of 7 pixels at 96 per inch.
    f.rotulo = FonteDANFe(fonte, 7 * 0.75);
    f.titulo = FonteDANFe(fonte, 7 * 0.75, true);
    // Landscape and Courier New cancel out: a size of 8 becomes 8 - 1 + 1 = 8.
    f.valor = FonteDANFe(fonte, fonte.TamanhoFonteDemaisCampos - menos + (paisagem ? 1 : 0), fonte.Negrito);
    f.razao = FonteDANFe(fonte, fonte.TamanhoFonteRazaoSocial, true);
    // A size below 1 counts as 7. Landscape takes one point off for any family, so Courier New
    // isn't reduced twice: 6 in both cases.
    f.endereco
        = FonteDANFe(fonte, (fonte.TamanhoFonteEndereco < 1 ? 7 : fonte.TamanhoFonteEndereco) - (paisagem ? 1 : menos));
    // Lucida Console where installed, else a fixed-width font of the same use.
    f.fixa.setFamilies(
        { QStringLiteral("Lucida Console"), QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono") });
    f.fixa.setStyleHint(QFont::Monospace);
    f.fixa.setPointSizeF(8 * 0.75);
    f.item = FonteDANFe(fonte, 7 - menos);
    f.status = FonteDANFe(fonte, 19 * 0.75 - menos, true);
    f.faixa = FonteDANFe(fonte, 16 * 0.75 - menos, true);
    return f;
}

// Keeps a pointer to the band, which must outlive this object and the copies made by deslocado();
// all of them draw on the same band.
Pincel::Pincel(Banda& banda, qreal mmPorPx, qreal x0, qreal y0)
    : m_banda(&banda)
    , m_mmPorPx(mmPorPx)
    , m_x0(x0)
    , m_y0(y0)
{
}

QRectF Pincel::area(qreal x, qreal y, qreal w, qreal h) const
{
    return QRectF(mm(m_x0 + x), mm(m_y0 + y), mm(w), mm(h));
}

void Pincel::texto(qreal x, qreal y, qreal w, qreal h, const QString& texto, const QFont& fonte, Qt::Alignment a)
{
    if (!texto.isEmpty())
        m_banda->texto(area(x, y, w, h), texto, fonte, a);
}

qreal Pincel::memo(qreal x, qreal y, qreal w, qreal h, const QString& texto, const QFont& fonte, Qt::Alignment a)
{
    const qreal altura = std::max(h, px(AlturaDeMemo(texto, fonte, mm(w))));
    // The band's height is put back after the drawing, so a wrapped text can't change it. Callers
    // take the returned height, place what follows and then call altura().
    const qreal alturaBanda = m_banda->altura;
    if (!texto.isEmpty())
        m_banda->texto(area(x, y, w, altura), texto, fonte, a, true);
    m_banda->altura = alturaBanda;
    return altura;
}

// Neither measures nor puts the band's height back as memo() does; the caller must pass a height
// that is large enough.
void Pincel::quebrado(qreal x, qreal y, qreal w, qreal h, const QString& texto, const QFont& fonte, Qt::Alignment a)
{
    if (!texto.isEmpty())
        m_banda->texto(area(x, y, w, h), texto, fonte, a, true);
}

void Pincel::girado(qreal x, qreal y, qreal w, qreal h, const QString& texto, const QFont& fonte, qreal graus)
{
    if (!texto.isEmpty())
        m_banda->textoGirado(area(x, y, w, h), texto, fonte, graus);
}

void Pincel::caixa(qreal x, qreal y, qreal w, qreal h, qreal espessura)
{
    m_banda->retangulo(area(x, y, w, h), espessura);
}

void Pincel::linha(qreal x1, qreal y1, qreal x2, qreal y2, qreal espessura)
{
    m_banda->linha(mm(m_x0 + x1), mm(m_y0 + y1), mm(m_x0 + x2), mm(m_y0 + y2), espessura);
}

void Pincel::fundo(qreal x, qreal y, qreal w, qreal h, const QColor& cor)
{
    m_banda->preenchido(area(x, y, w, h), cor);
}

void Pincel::imagem(qreal x, qreal y, qreal w, qreal h, const QImage& imagem)
{
    if (!imagem.isNull())
        m_banda->imagem(area(x, y, w, h), imagem);
}

void Pincel::barras(qreal x, qreal y, qreal w, qreal h, const QString& digitos)
{
    // No modules means there is no code to draw, and the area stays blank.
    const BarrasCodigo b = Barras_Code128(digitos);
    if (b.modulos <= 0)
        return;
    // Centred, at most 1.25 px a module, with a quiet zone of ten modules at least on each side.
    const qreal modulo = std::min(w / (b.modulos + 20), 1.25);
    // Example with 277 modules: a width of 300 gives 300 / 297 = 1.01 px a module and 10.1 px free
    // on each side; a width of 400 hits the limit, 346.25 px of bars with 26.9 px free.
    const qreal largura = modulo * b.modulos;
    m_banda->codigoBarras(area(x + (w - largura) / 2, y, largura, h), b);
}

void Pincel::altura(qreal h)
{
    // Only ever grows the band, so blocks of one row may call this in any order and the tallest
    // wins.
    m_banda->altura = std::max(m_banda->altura, mm(m_y0 + h));
}

void Pincel::celula(qreal x, qreal y, qreal w, qreal h, const QString& rotulo, const QString& valor,
    const FontesDANFe& fontes, Qt::Alignment alinhamento)
{
    caixa(x, y, w, h);
    texto(x + 2, y + 1, w - 4, 9, rotulo, fontes.rotulo, Qt::AlignLeft | Qt::AlignTop);
    // One digit measured at a width of 1000 mm can't wrap, so this is the height of a single line.
    // With h 30 and a line of 15, the value fills y + 14 to y + 29, one pixel above the border.
    const qreal hValor = px(Altura_Texto(QStringLiteral("0"), fontes.valor, 1000));
    texto(x + 3, y + h - hValor - 1, w - 6, hValor, valor, fontes.valor, alinhamento | Qt::AlignBottom);
}

namespace {

bool cancelada(int cStat)
{
    return cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155;
}

bool denegada(int cStat)
{
    return cStat == 110 || cStat == 205 || cStat == 301 || cStat == 302;
}

} // namespace

int CodigoEmissao(const nfe::TNFe& nfe)
{
    // A text that is not a number gives 0, which Situacao_DANFe handles as any type other than 1.
    return TpEmisToStr(nfe.Ide.tpEmis).toInt();
}

// Works in two passes: the cancelled flag or the protocol status sets the texts first, then the
// emission type may overwrite them. The order matters, since types 2 and 5 replace the protocol
// row whatever the status was. Status 100 keeps the defaults of SituacaoDANFe.
SituacaoDANFe Situacao_DANFe(const TDfxNFeDANFeRL& danfe, const nfe::TNFe& nfe)
{
    SituacaoDANFe s;
    const auto& proc = nfe.procNFe;
    const int tpEmis = CodigoEmissao(nfe);
    // A protocol text set on the DANFE wins over the note's number and receipt time; trimming
    // leaves an empty value when both are missing.
    const QString protocolo = danfe.Protocolo.trimmed().isEmpty()
        ? (proc.nProt + u' ' + FormatarDataHora(proc.dhRecbto)).trimmed()
        : danfe.Protocolo;
    s.valorProtocolo = protocolo;
    // The flag comes before the status, so a note whose status is still 100 prints as cancelled.
    // Unlike a cancelled status, it also fills the banner.
    if (danfe.Cancelada) {
        s.textoStatus = QStringLiteral("NF-e CANCELADA");
        s.faixa = s.textoStatus;
        s.descricaoProtocolo = QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO");
    } else if (proc.cStat <= 0) {
        // Only types 1 and 3 are reported as not sent; the other types may be printed before
        // authorization.
        if (tpEmis == 1 || tpEmis == 3) {
            s.textoStatus = QStringLiteral("NF-E NÃO ENVIADA PARA SEFAZ");
            s.mostraProtocolo = false;
        }
    } else if (proc.cStat == 100) {
    } else if (cancelada(proc.cStat)) {
        s.textoStatus = QStringLiteral("NF-e CANCELADA");
        s.descricaoProtocolo = QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO");
    } else if (denegada(proc.cStat)) {
        s.textoStatus = QStringLiteral("NF-e DENEGADA");
        s.faixa = s.textoStatus;
        s.descricaoProtocolo = QStringLiteral("PROTOCOLO DE DENEGAÇÃO DE USO");
    } else {
        // Any other status shows the authorizer's own reason and hides the protocol row.
        s.textoStatus = proc.xMotivo;
        s.mostraProtocolo = false;
    }

    if (tpEmis != 1)
        s.linhasContingencia << QStringLiteral("DANFE em Contingência - Impresso em decorrência de problemas técnicos");
    // These types show the contingency key in place of the protocol, and the row is switched on
    // again even if the status had hidden it.
    if (tpEmis == 2 || tpEmis == 5) {
        s.chaveContingencia = nfe::TDfxNFe::GerarChaveContingencia(nfe);
        s.descricaoProtocolo = QStringLiteral("DADOS DA NF-E");
        s.valorProtocolo = FormatarChaveAcesso(s.chaveContingencia);
        s.mostraProtocolo = true;
    } else if (tpEmis == 4) {
        s.portal = true;
        // Without a protocol number the row shows the EPEC registration given on the DANFE, read
        // directly because the combined value could hold just a date. Once authorized, the banner
        // goes and the normal protocol stays.
        if (proc.nProt.isEmpty()) {
            s.linhasContingencia = QStringList { QStringLiteral(
                "DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil") };
            s.descricaoProtocolo = QStringLiteral("NÚMERO DE REGISTRO DO EPEC");
            s.valorProtocolo = danfe.Protocolo;
        } else {
            s.linhasContingencia.clear();
        }
    } else if (tpEmis != 9) {
        // Other types offer the portal lines only after a status was received; type 9 leaves them
        // off.
        s.portal = proc.cStat > 0;
    }
    // Runs after the type branches, because type 4 may have emptied the banner; date and reason
    // never stand alone.
    if (!s.linhasContingencia.isEmpty() && nfe.Ide.dhCont.isValid() && !nfe.Ide.xJust.trimmed().isEmpty())
        s.linhasContingencia << QStringLiteral("Data / Hora da entrada em contingência: ")
                + FormatarDataHora(nfe.Ide.dhCont) + QStringLiteral(" Motivo contingência: ") + nfe.Ide.xJust;
    s.homologacao = nfe.Ide.tpAmb == TdfxTipoAmbiente::taHomologacao;
    return s;
}

QString CortarNaPalavra(const QString& texto, const QFont& fonte, qreal larguraMm, qreal alturaMm, QString& resto)
{
    // resto is emptied before texto is read, so the two must not be the same string.
    resto.clear();
    // The 0.01 mm absorbs rounding, so a text exactly as tall as the area still fits.
    const auto cabe = [&](qsizetype n) { return AlturaDeMemo(texto.left(n), fonte, larguraMm) <= alturaMm + 0.01; };
    if (cabe(texto.size()))
        return texto;
    // Cut positions: each blank or line break. The height grows with the text, so the longest start that
    // fits is found by halving instead of shortening word by word.
    QList<qsizetype> cortes;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == u' ' || c == u'\r' || c == u'\n')
            cortes.append(i);
    }
    // baixo is the last cut known to fit (-1: none), alto the first known not to; the end counts
    // as not fitting, since the whole text was refused above. With five cuts of which three fit: 2
    // fits, 3 doesn't, so cut 2 is taken.
    qsizetype baixo = -1, alto = cortes.size();
    while (alto - baixo > 1) {
        const qsizetype meio = (baixo + alto) / 2;
        if (cabe(cortes[meio]))
            baixo = meio;
        else
            alto = meio;
    }
    // Not even the first word fits: nothing is returned and resto holds everything. A caller that
    // continues must offer more height, or it gets the same answer again.
    if (baixo < 0) {
        resto = texto;
        return {};
    }
    const qsizetype corte = cortes[baixo];
    // The blank or break at the cut belongs to neither part. For CR LF the LF is dropped too, or
    // the rest would open with an empty line.
    resto = texto.mid(corte + 1);
    if (texto.at(corte) == u'\r' && resto.startsWith(u'\n'))
        resto.remove(0, 1);
    return texto.left(corte);
}

// Example: "RUA SEM NÚMERO", "0", "FUNDOS" with " - " gives "RUA SEM NÚMERO - FUNDOS". Parts are
// trimmed before the test, so one made only of blanks leaves no separator.
QString EnderecoRua(const QString& xLgr, const QString& nro, const QString& xCpl, const QString& separadorCpl)
{
    QString r = xLgr.trimmed();
    if (nro.trimmed() != QLatin1String("0") && !nro.trimmed().isEmpty())
        r += QStringLiteral(", ") + nro.trimmed();
    if (!xCpl.trimmed().isEmpty())
        r += separadorCpl + xCpl.trimmed();
    return r;
}

} // namespace pellurix::dfe::printing
