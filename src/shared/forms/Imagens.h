#pragma once

#include <QPixmap>
#include <QString>

// Pictures of the installation's "Imagens" folder (icons and button faces). The program runs without
// them: every caller has a built-in face to fall back on.
namespace pellurix {

// The picture "Imagens\<nome>" beside the program; a null pixmap when the file is missing or unreadable.
// Bitmaps without transparency are made transparent the Windows way: the colour of their lower-left
// pixel is the background.
QPixmap Imagem_Instalacao(const QString& nome);

} // namespace pellurix
