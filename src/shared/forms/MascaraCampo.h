#pragma once

#include <QString>

class QLineEdit;

namespace pellurix {

// Gives an edit its Qt input mask ("99/99/9999;_"). A click in the part of a masked field that is still blank
// (an empty date clicked in its middle, or "15/__/____" clicked after the day) puts the cursor right after what
// was typed: Qt leaves it where the mouse fell, and the digits typed next landed after blanks or were dropped.
// A click among typed characters stays where it fell, to correct them.
void Definir_Mascara(QLineEdit* campo, const QString& mascara);

} // namespace pellurix
