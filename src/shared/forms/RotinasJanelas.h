#pragma once

#include <QString>

class QLabel;

// Small routines about windows and pictures.
namespace pellurix {

// Asks the top-level window with exactly this caption to close (queued, as a posted close request).
// True, also when no window has that caption.
bool Fecha_Janela(const QString& titulo);
// Loads the picture into the label; the application's icon when the file is missing or no picture.
void Carrega_Imagem(QLabel* imagem, const QString& arquivo);

} // namespace pellurix
