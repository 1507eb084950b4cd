#pragma once

#include <QString>

class QWidget;

// Output of graphic reports through the system's printers: the preview window and the printer.
namespace pellurix {

struct RelatorioBandas;

// Modal preview with Qt's print preview (zoom, pages, print from it).
void Visualiza_Relatorio(const RelatorioBandas& relatorio, QWidget* pai = nullptr);
// Prints on the named printer (empty: the workstation's graphic printer); with the dialog the user may
// change printer and copies first. False when cancelled or when there is no printer.
bool Imprime_Relatorio(
    const RelatorioBandas& relatorio, const QString& impressora, bool comDialogo, QWidget* pai = nullptr);

// Installs the screen and printer outputs of graphic documents and text reports (at start).
void Instala_Saidas_Relatorios();

} // namespace pellurix
