#pragma once

#include <QString>

class QAbstractButton;

namespace pellurix {

// Gives the button the picture "Imagens\<name>.bmp" when the installation has it; a missing picture
// leaves the button with its caption alone.
void Glifo_Opcional(QAbstractButton* botao, const QString& nomeImagem);

} // namespace pellurix
