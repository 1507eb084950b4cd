#pragma once

#include <QString>

class QLabel;

// Small routines about files, windows and pictures that the text utilities carry.
namespace pellurix {

// Size of the file in bytes; 0 when it cannot be opened for reading.
qint64 Tamanho_Arquivo(const QString& arquivo);
// Asks the top-level window with exactly this caption to close (queued, as a posted close request).
// True, also when no window has that caption.
bool Fecha_Janela(const QString& titulo);
// The Windows system folder with a final backslash; empty on a system that has none.
QString Pasta_Sistema_Windows();
// Loads the picture into the label; the application's icon when the file is missing or no picture.
void Carrega_Imagem(QLabel* imagem, const QString& arquivo);

} // namespace pellurix
