#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a text report for an ESC/P printer (Epson dot-matrix and the roll printers that take its
// commands): reset, line spacing and page length, then each line's pieces placed at their column
// (absolute position in 1/60 inch), each with its pitch and style, a form feed after every page.
namespace pellurix {

class RelatorioTexto;

QByteArray Gera_EscP(const RelatorioTexto& relatorio);
// A piece's text as the printer takes it: accents removed, anything outside printable ASCII made
// harmless (control characters become blanks, so a stored text can never send a printer command).
QByteArray Texto_Impressora(const QString& texto);

} // namespace pellurix
