#pragma once

#include <QColor>
#include <QString>

// Colours as the system writes them: Windows colours 0x00BBGGRR, the system colours (negative numbers,
// clBtnFace ...), and the texts of its settings and button descriptions ("clRed", "$00C1FFC1", "255").
namespace pellurix {

// The colour of a Windows colour number; system colours take the usual Windows 10 values.
QColor corVcl(qint64 cor);

// Reads a colour text: a colour name ("clRed", any case), or an integer in decimal, "$" hexadecimal or
// "0x" hexadecimal. Throws Erro with "'<texto>' não é um valor inteiro válido" otherwise.
QColor Texto_Para_Cor(const QString& texto);

} // namespace pellurix
