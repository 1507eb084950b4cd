#pragma once

#include "services/forms/RelatorioGraficoOS.h"
#include "shared/core/Decimal.h"

#include <QString>

// The A4 service order or quote sent where asked: "TELA" the preview, "IMPRESSORA" (or any other mode)
// the graphic printer with its dialog, "PDF", "HTML", "RTF", "XLS" or "JPG" the file
// "Enviados\OS_<number>.<ext>" beside the program. A remote installation that prints remotely first
// uploads a PDF copy of a screen or printer output.
namespace pellurix {

// False when nothing was output: no such document (its message), no graphic printer (the message and the
// preferred-printer screen, whatever the mode), a file that could not be written, a cancelled print.
bool Imprime_OS_Grafico(
    int chave, const QString& modo, QString* arquivoGerado = nullptr, const VendedorOS& vendedor = {});

// The discount given as a percentage of the document's gross (parts plus services); 0 when the sums
// cannot be read.
Decimal FxVrDescontoPerc(const QString& chave, const Decimal& percentual);

} // namespace pellurix
