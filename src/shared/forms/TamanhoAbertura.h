#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// The size a window opens at on the user's screen: the forms were drawn for larger screens than the 1366 x 768
// notebooks many shops use, whose desktop panel leaves about 1366 x 728 for windows.
namespace pellurix {

// The frame the desktop draws around the window: what the platform reports, but at least a title bar and borders
// as a desktop draws them (a window the window manager has not decorated yet reports none).
QMargins Moldura_Janela(const QWidget& janela);

// Where a window (`geometria`, without its frame) opens on a screen's usable area (`area`, the screen less its
// panels): its size bounded so that the window with its frame (`moldura`) fits, never below its minimum, and the
// window moved so that its frame lies inside the area (`canto`: the frame above and left of it, as placed).
QRect Geometria_Abertura(
    const QRect& geometria, const QSize& minimo, const QMargins& moldura, const QMargins& canto, const QRect& area);

// Fits a window that is being shown to the usable area of its screen; one no code gave a size to opens at the size
// its contents ask for, within that area.
void Ajustar_Abertura_Tela(QWidget* janela);

} // namespace pellurix
