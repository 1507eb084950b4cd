#pragma once

#include <QString>
#include <functional>

class QWidget;

// Output of graphic reports through the system's printers: the preview window and the printer.
namespace pellurix {

struct RelatorioBandas;

// What the preview lets the user do besides looking.
struct OpcoesVisualizacao {
    // False: the preview's print button is disabled (a user without the right to print the document
    // may look at it but not print as many copies as he likes).
    bool impressaoPermitida = true;
    // Printing from the preview; empty: the graphic printer with its dialog.
    std::function<bool()> imprimir;
};

// Modal preview: the pages with first/previous/next/last page, zoom, print and close.
void Visualiza_Relatorio(
    const RelatorioBandas& relatorio, QWidget* pai = nullptr, const OpcoesVisualizacao& opcoes = {});
// Prints on the named printer (empty: the workstation's graphic printer); with the dialog the user may
// change printer and copies first. False when cancelled or when there is no printer.
bool Imprime_Relatorio(
    const RelatorioBandas& relatorio, const QString& impressora, bool comDialogo, QWidget* pai = nullptr);

// Installs the screen and printer outputs of graphic documents and text reports (at start).
void Instala_Saidas_Relatorios();

} // namespace pellurix
