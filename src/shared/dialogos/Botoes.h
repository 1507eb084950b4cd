#pragma once

#include <QString>

class QAbstractButton;

namespace pellurix {

// Puts the picture "Imagens\<nome>.bmp" of the program folder on a dialog button when the file is there;
// without the pictures the buttons keep their captions.
void Glifo_Se_Existir(QAbstractButton* botao, const QString& nome);

} // namespace pellurix
