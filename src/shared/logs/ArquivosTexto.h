#pragma once

#include <QString>
#include <QStringList>

// Small file routines of the working folders.
namespace pellurix {

// 1..26 -> "A".."Z"; any other number gives an empty text.
QString Letra_Por_Numero(int numero);

// True when the path exists as anything (file or folder, hidden ones included).
bool Arquivo_Existe(const QString& caminho);

// Appends the text as one line to the file named relative to the program folder, creating the file and
// its folders when missing. False (reported on the error output) when it cannot be written.
bool Grava_Linha_Arquivo(const QString& nomeArquivo, const QString& texto);

// Replaces the file with the lines, at most `maximo` of them when it is above 0. The folder must exist.
// False (reported on the error output) when the file cannot be written.
bool Grava_Memo_Arquivo(const QString& caminho, const QStringList& linhas, int maximo);

// True when the upper-cased text holds both "ACCESS" and "VIOLATION".
bool E_Access_Violation(const QString& textoErro);

} // namespace pellurix
