/*
 * Turns a laid-out text report into a single byte stream of text and printer commands. Gera_EscP
 * builds the setup bytes once, then walks the selected pages, sorting the pieces of each by line
 * and column so the paper only has to move forward, and appends the finished page bytes once per
 * copy. Column positions come from larguraColuna120 and pitch commands from codigosTamanho, both
 * fed with the report's default size, so the two tables must agree. Piece text goes through
 * Texto_Impressora before it is mixed with commands.
 */
#include "shared/impressao/EscP.h"

#include "shared/impressao/RelatorioTexto.h"
#include "shared/texto/Acentos.h"

#include <algorithm>

namespace pellurix {

namespace {

constexpr char ESC = '\x1b';
constexpr char SI = '\x0f'; // condensed
constexpr char DC2 = '\x12'; // condensed off
constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char FF = '\x0c';

// Width of one column of the base grid, in 1/120 inch (ESC/P condensed is 17.14 cpi: 7/120).
int larguraColuna120(TamanhoPadrao padrao)
{
    // The width is 120 divided by the columns per inch: 12 per inch gives 10. A new size needs its
    // width here and its pitch in codigosTamanho, or text and columns drift apart.
    switch (padrao) {
    case TamanhoPadrao::S05cpp:
        return 24;
    case TamanhoPadrao::S10cpp:
        return 12;
    case TamanhoPadrao::S12cpp:
        return 10;
    case TamanhoPadrao::S17cpp:
        return 7;
    case TamanhoPadrao::S20cpp:
        return 6;
    }
    return 7;
}

// Pica or elite, condensed or not, double width or not: each piece selects all three, so no piece depends
// on what the one before it left behind.
QByteArray selecionaPasso(bool elite, bool condensado, bool duplo)
{
    QByteArray b;
    b += ESC;
    b += elite ? 'M' : 'P';
    b += condensado ? SI : DC2;
    b += ESC;
    b += 'W';
    // The argument is a raw byte, 1 or 0, not the digit; it is appended as a single char so that
    // the zero byte is kept.
    b += duplo ? '\x01' : '\x00';
    return b;
}

QByteArray codigosTamanho(const FonteTexto& fonte, TamanhoPadrao padrao)
{
    // A piece in the default font follows the report's size; otherwise its own tamanho decides.
    // Expandido is condensed and doubled, so about 8.6 characters per inch.
    if (fonte.padrao) {
        switch (padrao) {
        case TamanhoPadrao::S05cpp:
            return selecionaPasso(false, false, true);
        case TamanhoPadrao::S10cpp:
            return selecionaPasso(false, false, false);
        case TamanhoPadrao::S12cpp:
            return selecionaPasso(true, false, false);
        case TamanhoPadrao::S17cpp:
            return selecionaPasso(false, true, false);
        case TamanhoPadrao::S20cpp:
            return selecionaPasso(true, true, false);
        }
    }
    switch (fonte.tamanho) {
    case TamanhoFonte::Normal:
        return selecionaPasso(false, false, false);
    case TamanhoFonte::Comp12:
        return selecionaPasso(true, false, false);
    case TamanhoFonte::Comp17:
        return selecionaPasso(false, true, false);
    case TamanhoFonte::Comp20:
        return selecionaPasso(true, true, false);
    case TamanhoFonte::Expandido:
        return selecionaPasso(false, true, true);
    }
    return {};
}

void comando(QByteArray& b, char c)
{
    b += ESC;
    b += c;
}

void liga(QByteArray& b, char c, char argumento)
{
    comando(b, c);
    b += argumento;
}

} // namespace

QByteArray Texto_Impressora(const QString& texto)
{
    QByteArray b;
    const QString plano = Substitui_Acentos(texto);
    b.reserve(plano.size());
    for (const QChar c : plano) {
        const char16_t u = c.unicode();
        // One byte goes out per UTF-16 unit of the unaccented text, so replacing a character does
        // not shift the ones after it. DEL (0x7f) falls in the last branch and prints as a
        // question mark.
        if (u < 0x20)
            b += ' ';
        else if (u < 0x7f)
            b += static_cast<char>(u);
        else
            b += '?';
    }
    return b;
}

QByteArray Gera_EscP(const RelatorioTexto& relatorio)
{
    const ConfiguracaoTexto& cfg = relatorio.configuracao();
    const int coluna120 = larguraColuna120(cfg.fontePadrao);

    QByteArray inicio;
    inicio += ESC;
    inicio += '@';
    inicio += ESC;
    inicio += cfg.linhasPorPolegada == 8 ? '0' : '2';
    // The page length is counted in lines of the current spacing, so this must come after the
    // spacing command. The count travels in one byte: 0 becomes 1 and 200 becomes 127.
    inicio += ESC;
    inicio += 'C';
    inicio += static_cast<char>(std::clamp(cfg.linhasPorPagina, 1, 127));
    inicio += codigosTamanho({}, cfg.fontePadrao);

    QByteArray paginas;
    const auto& todas = relatorio.paginas();
    // Page numbers count from 1 and are cut to the pages that exist. If the range is empty, only
    // the setup bytes are returned.
    const int primeira = std::max(1, cfg.paginaInicial);
    const int ultima = std::min(static_cast<int>(todas.size()), cfg.paginaFinal);
    for (int p = primeira; p <= ultima; ++p) {
        // A copy is sorted, so the report stays as it was. The sort is stable: pieces at the same
        // line and column print in the order they were added.
        QList<PecaTexto> pecas = todas[p - 1];
        std::stable_sort(pecas.begin(), pecas.end(), [](const PecaTexto& a, const PecaTexto& b) {
            return a.linha != b.linha ? a.linha < b.linha : a.coluna < b.coluna;
        });
        int linha = 1;
        bool inicioLinha = true;
        for (const PecaTexto& peca : pecas) {
            for (; linha < peca.linha; ++linha) {
                paginas += CR;
                paginas += LF;
                inicioLinha = true;
            }
            if (peca.coluna > 1) {
                // Converts 1/120 inch to 1/60, rounding halves up. With 7/120 columns, column 80
                // gives (79 * 7 + 1) / 2 = 277, sent low byte first as 21 and 1.
                const int posicao = ((peca.coluna - 1) * coluna120 + 1) / 2;
                paginas += ESC;
                paginas += '$';
                paginas += static_cast<char>(posicao % 256);
                paginas += static_cast<char>(posicao / 256);
            } else if (!inicioLinha) {
                // A piece at column 1 that follows another on the same line needs the head back at
                // the margin; on a fresh line it is already there.
                paginas += CR;
            }
            paginas += codigosTamanho(peca.fonte, cfg.fontePadrao);
            const FonteTexto& f = peca.fonte;
            if (f.negrito)
                comando(paginas, 'E');
            if (f.italico)
                comando(paginas, '4');
            if (f.sublinhado)
                liga(paginas, '-', '\x01');
            paginas += Texto_Impressora(peca.texto);
            // Styles are switched off after each piece, so the next one starts plain.
            if (f.sublinhado)
                liga(paginas, '-', '\x00');
            if (f.italico)
                comando(paginas, '5');
            if (f.negrito)
                comando(paginas, 'F');
            inicioLinha = false;
        }
        paginas += CR;
        paginas += FF;
    }

    QByteArray saida = inicio;
    // Copies come out collated, the whole page range at a time, and a count below 1 still prints
    // once.
    for (int c = 0; c < std::max(1, cfg.copias); ++c)
        saida += paginas;
    return saida;
}

} // namespace pellurix
