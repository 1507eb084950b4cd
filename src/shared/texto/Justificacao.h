#pragma once

#include <QString>

namespace pellurix {

// Lays the text out in lines of exactly `largura` characters with both edges straight, one text without
// line separators (each slice of `largura` characters is one line of a memo that wide). Gaps between words
// grow one blank at a time from the right-hand gap leftwards; the last line is left as it is. A word longer
// than the width is cut at the width; a line with a single word is filled with blanks at its end.
void Justifica_Texto(const QString& texto, int largura, QString& resultado);

} // namespace pellurix
