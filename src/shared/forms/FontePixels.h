#pragma once

#include <QFont>
#include <QString>

namespace pellurix {

// A font sized in pixels, as the wait and message windows were drawn: their layout is in pixels, so a point
// size would grow or shrink them with the screen's resolution.
inline QFont fontePixels(const QString& familia, int pixels, bool negrito = false)
{
    QFont f(familia);
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

} // namespace pellurix
