#pragma once

#include <QList>
#include <QString>
#include <array>

// The fixed EPL2 label layouts: for most pairs of label model and printer the label file is written from
// one of ten fixed sets of commands, with the products' name, barcode and price filled in.
namespace pellurix {

// One strip of labels: the product code of each column (empty when none).
using CodigosEtiqueta = std::array<QString, 3>;

// The layout's file name ("Etiq_TLP2844_01"); empty when the pair has no fixed layout.
QString Nome_Layout_Fixo_Etiqueta(const QString& modelo, const QString& impressora);

// Writes the label file of the pair (in "Dados", written anew) and answers its path; empty when the pair
// has no fixed layout or the file could not be written.
QString Grava_Layout_Fixo_Etiqueta(
    const QString& modelo, const QString& impressora, const QList<CodigosEtiqueta>& linhas, bool imprimePreco);

} // namespace pellurix
