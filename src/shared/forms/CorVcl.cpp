/*
 * Turns colour numbers and colour texts into QColor values. A text is first looked up in a fixed
 * table of names, which yields a number; a text not found there is parsed as an integer. Both
 * paths end in the same number conversion, which tells system colours, two special values and
 * plain colours apart by their 32-bit pattern. System colours come from a built-in palette, so the
 * desktop's own theme is never asked. Nothing here changes after the name table is built.
 */
#include "shared/forms/CorVcl.h"

#include "shared/core/Erros.h"
#include "shared/numeros/Numeros.h"

#include <QHash>

namespace pellurix {

namespace {
// Top byte that marks a system colour; the low byte carries its index. The constant is positive in
// 64 bits, while callers may hold the same colour as a negative 32-bit number: 0xFF00000F and
// -16777201 both mean index 15 once corVcl has cut them to 32 bits.
constexpr qint64 sistema = 0xFF000000;

// Windows 10 defaults of the system colours, by index (GetSysColor).
QColor corDoSistema(int indice)
{
    // Index 25 has no case and the name table skips it too, so it ends in the default black, as
    // does every index above 30.
    switch (indice) {
    case 0:
        return QColor(200, 200, 200); // scroll bar
    case 1:
        return QColor(0, 0, 0); // background
    case 2:
        return QColor(153, 180, 209); // active caption
    case 3:
        return QColor(191, 205, 219); // inactive caption
    case 4:
        return QColor(240, 240, 240); // menu
    case 5:
        return QColor(255, 255, 255); // window
    case 6:
        return QColor(100, 100, 100); // window frame
    case 7:
        return QColor(0, 0, 0); // menu text
    case 8:
        return QColor(0, 0, 0); // window text
    case 9:
        return QColor(0, 0, 0); // caption text
    case 10:
        return QColor(180, 180, 180); // active border
    case 11:
        return QColor(244, 247, 252); // inactive border
    case 12:
        return QColor(171, 171, 171); // application workspace
    case 13:
        return QColor(0, 120, 215); // highlight
    case 14:
        return QColor(255, 255, 255); // highlight text
    case 15:
        return QColor(240, 240, 240); // button face
    case 16:
        return QColor(160, 160, 160); // button shadow
    case 17:
        return QColor(109, 109, 109); // grey text
    case 18:
        return QColor(0, 0, 0); // button text
    case 19:
        return QColor(0, 0, 0); // inactive caption text
    case 20:
        return QColor(255, 255, 255); // button highlight
    case 21:
        return QColor(105, 105, 105); // 3-D dark shadow
    case 22:
        return QColor(227, 227, 227); // 3-D light
    case 23:
        return QColor(0, 0, 0); // info text
    case 24:
        return QColor(255, 255, 225); // info background
    case 26:
        return QColor(0, 102, 204); // hot light
    case 27:
        return QColor(185, 209, 234); // gradient active caption
    case 28:
        return QColor(215, 228, 242); // gradient inactive caption
    case 29:
        return QColor(0, 120, 215); // menu highlight
    case 30:
        return QColor(240, 240, 240); // menu bar
    default:
        return QColor(0, 0, 0);
    }
}

// Keys must be written in upper case, because the lookup upper-cases the text before searching; a
// key in mixed case would never be found. Values are numbers for corVcl, not RGB: red sits in the
// lowest byte, so CLMAROON is 0x000080.
const QHash<QString, qint64>& nomes()
{
    // Built on the first call and kept for the rest of the run, so the returned reference and
    // iterators into the table stay valid. A new system colour needs its index here and a case in
    // corDoSistema.
    static const QHash<QString, qint64> tabela = {
        { QStringLiteral("CLBLACK"), 0x000000 },
        { QStringLiteral("CLMAROON"), 0x000080 },
        { QStringLiteral("CLGREEN"), 0x008000 },
        { QStringLiteral("CLOLIVE"), 0x008080 },
        { QStringLiteral("CLNAVY"), 0x800000 },
        { QStringLiteral("CLPURPLE"), 0x800080 },
        { QStringLiteral("CLTEAL"), 0x808000 },
        { QStringLiteral("CLGRAY"), 0x808080 },
        { QStringLiteral("CLSILVER"), 0xC0C0C0 },
        { QStringLiteral("CLRED"), 0x0000FF },
        { QStringLiteral("CLLIME"), 0x00FF00 },
        { QStringLiteral("CLYELLOW"), 0x00FFFF },
        { QStringLiteral("CLBLUE"), 0xFF0000 },
        { QStringLiteral("CLFUCHSIA"), 0xFF00FF },
        { QStringLiteral("CLAQUA"), 0xFFFF00 },
        { QStringLiteral("CLWHITE"), 0xFFFFFF },
        { QStringLiteral("CLLTGRAY"), 0xC0C0C0 },
        { QStringLiteral("CLDKGRAY"), 0x808080 },
        { QStringLiteral("CLMONEYGREEN"), 0xC0DCC0 },
        { QStringLiteral("CLSKYBLUE"), 0xF0CAA6 },
        { QStringLiteral("CLCREAM"), 0xF0FBFF },
        { QStringLiteral("CLMEDGRAY"), 0xA4A0A0 },
        { QStringLiteral("CLNONE"), 0x1FFFFFFF },
        { QStringLiteral("CLDEFAULT"), 0x20000000 },
        { QStringLiteral("CLSCROLLBAR"), sistema | 0 },
        { QStringLiteral("CLBACKGROUND"), sistema | 1 },
        { QStringLiteral("CLACTIVECAPTION"), sistema | 2 },
        { QStringLiteral("CLINACTIVECAPTION"), sistema | 3 },
        { QStringLiteral("CLMENU"), sistema | 4 },
        { QStringLiteral("CLWINDOW"), sistema | 5 },
        { QStringLiteral("CLWINDOWFRAME"), sistema | 6 },
        { QStringLiteral("CLMENUTEXT"), sistema | 7 },
        { QStringLiteral("CLWINDOWTEXT"), sistema | 8 },
        { QStringLiteral("CLCAPTIONTEXT"), sistema | 9 },
        { QStringLiteral("CLACTIVEBORDER"), sistema | 10 },
        { QStringLiteral("CLINACTIVEBORDER"), sistema | 11 },
        { QStringLiteral("CLAPPWORKSPACE"), sistema | 12 },
        { QStringLiteral("CLHIGHLIGHT"), sistema | 13 },
        { QStringLiteral("CLHIGHLIGHTTEXT"), sistema | 14 },
        { QStringLiteral("CLBTNFACE"), sistema | 15 },
        { QStringLiteral("CLBTNSHADOW"), sistema | 16 },
        { QStringLiteral("CLGRAYTEXT"), sistema | 17 },
        { QStringLiteral("CLBTNTEXT"), sistema | 18 },
        { QStringLiteral("CLINACTIVECAPTIONTEXT"), sistema | 19 },
        { QStringLiteral("CLBTNHIGHLIGHT"), sistema | 20 },
        { QStringLiteral("CL3DDKSHADOW"), sistema | 21 },
        { QStringLiteral("CL3DLIGHT"), sistema | 22 },
        { QStringLiteral("CLINFOTEXT"), sistema | 23 },
        { QStringLiteral("CLINFOBK"), sistema | 24 },
        { QStringLiteral("CLHOTLIGHT"), sistema | 26 },
        { QStringLiteral("CLGRADIENTACTIVECAPTION"), sistema | 27 },
        { QStringLiteral("CLGRADIENTINACTIVECAPTION"), sistema | 28 },
        { QStringLiteral("CLMENUHIGHLIGHT"), sistema | 29 },
        { QStringLiteral("CLMENUBAR"), sistema | 30 },
    };
    return tabela;
}

} // namespace

// The special patterns must be tested before the plain split into bytes, which ignores the top
// byte: 0x1FFFFFFF would otherwise come out as opaque white.
QColor corVcl(qint64 cor)
{
    // Keeps the low 32 bits, which makes the negative and the positive form of a system colour
    // equal.
    const quint32 valor = quint32(cor);
    // Only the low byte selects the colour; bits 8 to 23 are ignored. 0xFF00000F gives index 15,
    // which is (240, 240, 240).
    if ((valor & 0xFF000000u) == 0xFF000000u)
        return corDoSistema(int(valor & 0xFF));
    if (valor == 0x1FFFFFFFu)
        return QColor(Qt::transparent); // clNone
    if (valor == 0x20000000u)
        return QColor(0, 0, 0); // clDefault
    // The bytes run blue, green, red from high to low, so red is taken first from the bottom.
    // 0xF0CAA6 gives red 166, green 202, blue 240.
    return QColor(int(valor & 0xFF), int((valor >> 8) & 0xFF), int((valor >> 16) & 0xFF));
}

QColor Texto_Para_Cor(const QString& texto)
{
    // Spaces around the name and its case do not matter: " clRed " becomes CLRED, then 0x0000FF,
    // then (255, 0, 0).
    const auto nome = nomes().constFind(texto.trimmed().toUpper());
    if (nome != nomes().constEnd())
        return corVcl(nome.value());
    // Names missing from the table land here as well, and a parsing error is not caught, so it
    // reaches the caller. "255" gives pure red, since the number is read with red in the low byte.
    return corVcl(Texto_Para_Inteiro(texto));
}

} // namespace pellurix
